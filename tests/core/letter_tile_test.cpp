// Letter tiles: growth and glyph, fading, push-apart, press, drag end (snap,
// return, swap).
#include <gtest/gtest.h>

#include <algorithm>

#include "support/play_field.h"

using game::LetterTile;
using test_support::bucket_cell;
using test_support::PlayField;
using test_support::PlayFieldOptions;
using test_support::rusty_bucket;

namespace {

// A play field without the flower pot, so that tiles can fall and lie
// anywhere without striking.
PlayFieldOptions without_pot() {
    PlayFieldOptions o;
    o.leave_out = {game::obj_flower_pot};
    return o;
}

// The search key is just the glyph character, not the tile itself, so two tiles with the same
// letter would both be counted. The tests that call this put a single letter tile in the field,
// which is why a size of 1 can stand for "this tile drew its glyph once".
std::vector<rt::TextCmd> glyphs_of(const PlayField& pf, const LetterTile& t) {
    return pf.texts(std::string(1, t.glyph()));
}

}  // namespace

TEST(LetterTile, CreationValues) {
    PlayField pf;
    pf.start();
    LetterTile* t = pf.new_tile('Q', 300, 115);
    // The kind is picked with an upper-case letter, while the letter field holds the lower-case
    // form.
    EXPECT_EQ(t->letter, "q");
    EXPECT_EQ(t->grab, 0);
    EXPECT_EQ(t->kill, 0);
    // 1050, 100 is the grab point of a tile that has not been picked up yet. A drag end can send
    // such a tile there, as the last test of this group shows.
    EXPECT_EQ(t->xlast, 1050);
    EXPECT_EQ(t->ylast, 100);
    EXPECT_EQ(t->frame, 0);
    EXPECT_DOUBLE_EQ(t->xscale, 0.01);
    // These speeds explain the small offsets in later expectations: a tile that falls freely for
    // one frame gains 1 in y and 0.1 in x.
    EXPECT_EQ(t->vspeed, 1);
    EXPECT_DOUBLE_EQ(t->hspeed, 0.1);
    EXPECT_EQ(t->sprite, pf.world.sprites().find("spr_tile"));
}

TEST(LetterTile, NewTileShowsItsGlyphFromThe66thUpdate) {
    PlayField pf;
    pf.start();
    LetterTile* t = pf.new_tile('A', 300, 115);
    pf.run(65);
    // The glyph waits for the growth: while xscale is below 1 no text is drawn for the tile, and
    // the update that brings it to 1 also brings the glyph.
    EXPECT_LT(t->xscale, 1);
    EXPECT_TRUE(glyphs_of(pf, *t).empty());
    pf.run(1);
    EXPECT_GE(t->xscale, 1);
    ASSERT_EQ(glyphs_of(pf, *t).size(), 1u);
    // The fall does not wait for the growth: 66 updates at speed 1 take the tile from 115 to 181.
    EXPECT_EQ(t->y, 115 + 66);
}

struct GlyphCase {
    char letter;
    int frame;
    // Distance in pixels from the tile's y down to the glyph's y.
    double drop;
};

TEST(LetterTile, GlyphIsCentredBelowTheOriginByFrameAndLetter) {
    // Two independent shifts add up here. W sits 7 lower than A in every frame, and frame 1 puts
    // either glyph 25 lower than frames 0 and 2, so W in frame 1 comes to 17 + 25 = 42.
    const GlyphCase cases[] = {{'A', 0, 10}, {'A', 2, 10}, {'A', 1, 35},
                               {'W', 0, 17}, {'W', 2, 17}, {'W', 1, 42}};
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " frame " + std::to_string(c.frame));
        PlayField pf(without_pot());
        pf.start();
        LetterTile* t = pf.tile(c.letter, 500, 1700);  // lying, out of every cell
        t->frame = c.frame;
        // A value other than 1 is needed to show that the glyph takes over the tile's own alpha.
        t->alpha = 0.5;
        pf.run(1);
        auto glyphs = glyphs_of(pf, *t);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].x, 500);
        EXPECT_EQ(glyphs[0].y, 1700 + c.drop);
        EXPECT_EQ(glyphs[0].halign, rt::HAlign::center);
        EXPECT_EQ(glyphs[0].valign, rt::VAlign::middle);
        EXPECT_EQ(glyphs[0].font, pf.game().fnt_tomble_wusk);
        EXPECT_EQ(glyphs[0].color, rt::kWhite);
        EXPECT_DOUBLE_EQ(glyphs[0].alpha, 0.5);
        // Drawing the glyph at 0.5 must not leave the shared draw state changed, or whatever is
        // drawn next would be half transparent too.
        EXPECT_EQ(pf.world.draw().alpha(), 1);
    }
}

TEST(LetterTile, FadingTileIsBlankAtOnceAndRemovedInItsFiftiethFadingUpdate) {
    PlayField pf(without_pot());
    pf.start();
    LetterTile* t = pf.tile('E', 500, 1700);
    t->kill = 1;
    pf.run(1);
    EXPECT_EQ(t->letter, " ");
    // With the update above this makes 49 fading updates, the last ones in which the tile still
    // exists. The single update further down is the fiftieth.
    pf.run(48);
    // Asserted rather than expected, because t may only be read while the tile is still there.
    ASSERT_EQ(pf.world.count(game::letter_kind('E')), 1);
    EXPECT_GT(t->alpha, 0);
    pf.run(1);
    EXPECT_EQ(pf.world.count(game::letter_kind('E')), 0);
}

// --- push-apart ---

struct PushCase {
    const char* name;
    char a_letter;
    double ax, ay;
    char b_letter;
    double bx, by;
    double ax_after, bx_after;  // after one frame, drift included
};

TEST(LetterTile, OverlappingFallingTilesPartSideways) {
    // A is older, so its update runs first; each tile runs the rule once.
    const PushCase cases[] = {
        {"smaller x moves left", 'A', 500, 600, 'B', 510, 600, 498.1, 512.1},
        {"equal x: updating tile moves right", 'A', 500, 600, 'B', 500, 600, 502.1, 498.1},
        {"same kind", 'C', 500, 600, 'C', 510, 600, 498.1, 512.1},
        {"tile just below the spawn point is not moved", 'A', 500, 220, 'B', 510, 161, 499.1, 510.1},
        {"push may leave the clamp box for a frame", 'A', 75, 600, 'B', 80, 600, 73.1, 82.1},
        {"no push on or below the landing line", 'A', 500, 1700, 'B', 510, 1700, 500, 510},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(without_pot());
        pf.start();
        LetterTile* a = pf.tile(c.a_letter, c.ax, c.ay);
        LetterTile* b = pf.tile(c.b_letter, c.bx, c.by);
        pf.run(1);
        // Compared with a tolerance because 0.1 has no exact binary form.
        EXPECT_NEAR(a->x, c.ax_after, 1e-9);
        EXPECT_NEAR(b->x, c.bx_after, 1e-9);
    }
}

TEST(LetterTile, TileIsNotPushedByALyingOrHeldTile) {
    PlayField pf(without_pot());
    pf.start();
    LetterTile* lying = pf.tile('A', 500, 1400);
    // 1338 is one pixel above the landing line at 1339, so this tile still counts as falling and
    // its overlap with the lying one would be enough for a push if both were falling.
    LetterTile* falling = pf.tile('B', 510, 1338);  // falling, overlapping the lying tile
    pf.run(1);
    EXPECT_EQ(lying->x, 500);
    // 510.1 is the drift alone, so the lying tile added nothing.
    EXPECT_NEAR(falling->x, 510.1, 1e-9);

    PlayField held(without_pot());
    held.start();
    LetterTile* grabbed = held.tile('A', 500, 600);
    LetterTile* other = held.tile('B', 510, 600);
    rt::InputScript s;
    s.down(held.next_frame(), 500, 600);  // only A's origin is nearest: A is grabbed
    held.run_script(s);
    EXPECT_EQ(grabbed->grab, 1);
    // The hold counts from the very frame of the press: B has drifted by 0.1 but was not pushed by
    // A.
    EXPECT_NEAR(other->x, 510.1, 1e-9);
}

// --- press ---

struct PressCase {
    const char* name;
    double touch_x;
    bool a_grabbed, b_grabbed;
};

TEST(LetterTile, PressInTheRainAreaGrabsOnlyTheTileNearestTheTouch) {
    // The tiles stand at 500 and 540. A touch at 530 is 30 from A and 10 from B, and one at 505 is
    // 5 from A and 35 from B. At 520 both distances are 20, and since neither tile is farther away
    // than the other, both are taken.
    const PressCase cases[] = {
        {"B nearer", 530, false, true},
        {"A nearer", 505, true, false},
        {"equal distances grab both", 520, true, true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(without_pot());
        pf.start();
        LetterTile* a = pf.tile('A', 500, 600);
        LetterTile* b = pf.tile('B', 540, 600);
        rt::InputScript s;
        s.down(pf.next_frame(), c.touch_x, 600);
        pf.run_script(s);
        EXPECT_EQ(a->grab, c.a_grabbed ? 1 : 0);
        EXPECT_EQ(b->grab, c.b_grabbed ? 1 : 0);
        if (c.b_grabbed) {
            // The grab point is where the tile was before it jumped to the touch: 540, not 530. A
            // drag end that has to send the tile back relies on this.
            EXPECT_EQ(b->xlast, 540);
            EXPECT_EQ(b->ylast, 600);
            EXPECT_NEAR(b->x, c.touch_x + 0.1, 1e-9);  // on the touch, then the drift
            EXPECT_EQ(b->frame, 2);
        }
    }
}

// The held tile (frame 2) and its glyph come after every other tile's in the
// draw list, whether it was made before or after them.
TEST(LetterTile, TheHeldTileIsDrawnOverEveryOtherTile) {
    struct HoldCase {
        const char* name;
        double from_x, from_y;  // where the held I lies
        double over_x;          // the K under it, made after it, at y 800
    };
    const HoldCase cases[] = {{"from the rain", 300, 600, 700}, {"over an older tile", 300, 600, 100},
                              {"out of a bucket", 0, 0, 500}};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(without_pot());
        pf.start();
        if (c.over_x == 100) pf.tile('B', 100, 800);  // older than the I
        LetterTile* held = c.from_y == 0 ? pf.tile_in_cell('I', bucket_cell(1, 2)) : pf.tile('I', c.from_x, c.from_y);
        LetterTile* other = pf.tile('K', c.over_x == 100 ? 900 : c.over_x, 800);
        rt::InputScript s;
        const long f = pf.next_frame();
        s.down(f, held->x, held->y);
        s.move(f + 1, c.over_x, 800);
        pf.run(2, s);
        ASSERT_EQ(held->grab, 1);
        const rt::SpriteId tile = pf.world.sprites().find("spr_tile");
        std::vector<int> frames;  // the tile commands' frames in draw order
        std::vector<std::string> letters;
        for (const rt::DrawCmd& cmd : pf.world.draw_list().commands()) {
            if (const auto* sp = std::get_if<rt::SpriteCmd>(&cmd); sp && sp->sprite == tile) frames.push_back(sp->frame);
            // Texts of exactly one character are taken as glyphs, so longer lines on the screen do
            // not get into the order.
            if (const auto* t = std::get_if<rt::TextCmd>(&cmd); t && t->text.size() == 1) letters.push_back(t->text);
        }
        // Calling back() on an empty vector is undefined, so the test has to stop here if no tile
        // was drawn.
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back(), 2) << "the held tile last";
        // Exactly one command with frame 2 means that the held tile is not drawn a second time and
        // that no other tile shows the held frame.
        EXPECT_EQ(std::count(frames.begin(), frames.end(), 2), 1);
        ASSERT_FALSE(letters.empty());
        EXPECT_EQ(letters.back(), "I");
        // Frames f and f + 1 have already run, so the release added now falls in the first frame
        // of the next run, and one more frame follows it before the depths are compared.
        s.up(f + 2, c.over_x, 800);
        pf.run(2, s);
        EXPECT_EQ(held->grab, 0);
        EXPECT_EQ(held->depth, other->depth) << "back among the others once let go";
    }
}

TEST(LetterTile, PressOnAFadingTileGrabsNothing) {
    // One press is in the rain area and the other below it, at the height of the first bucket row,
    // so a fading tile has to be passed over in both areas.
    for (double y : {600.0, 1343.0}) {
        SCOPED_TRACE(y);
        PlayField pf(without_pot());
        pf.start();
        LetterTile* t = pf.tile('A', 450, y);
        t->kill = 1;
        rt::InputScript s;
        s.down(pf.next_frame(), 450, y);
        pf.run_script(s);
        EXPECT_EQ(t->grab, 0);
    }
}

TEST(LetterTile, PressInABucketShowsItEmptyAndDroppingBackFillsIt) {
    PlayField pf;
    pf.start();
    game::Cell* cell = pf.cell(bucket_cell(1, 3));
    LetterTile* t = pf.tile_in_cell('S', bucket_cell(1, 3));
    rt::InputScript s;
    const long f = pf.next_frame();
    // The touch is 20 pixels off the cell's origin both ways, so that the grab point checked below
    // can be told apart from the touch point.
    s.down(f, cell->x + 20, cell->y + 20);
    s.move(f + 1, cell->x, cell->y - 40);
    s.up(f + 2, cell->x, cell->y - 40);
    // The script is played one frame at a time, so that press, move and release can each be
    // checked.
    pf.run(1, s);
    EXPECT_EQ(cell->frame, 0);
    EXPECT_EQ(t->grab, 1);
    // What is stored is the place where the tile lay, the cell's x, and not the touch at x + 20.
    EXPECT_EQ(t->xlast, cell->x);
    pf.run(1, s);
    EXPECT_EQ(t->frame, 2);
    EXPECT_EQ(cell->frame, 0);
    pf.run(1, s);
    EXPECT_EQ(cell->frame, 1);
    EXPECT_EQ(t->frame, 1);
    EXPECT_EQ(t->x, cell->x);
    // The release was 40 pixels above the origin, still close enough for the cell to take the tile
    // and set it exactly on its own origin.
    EXPECT_EQ(t->y, cell->y);
    EXPECT_EQ(t->grab, 0);
}

// --- drag end ---

TEST(LetterTile, DropOnAnEmptyCellSnapsIntoIt) {
    struct Case {
        rt::KindId cell;
        double dx, dy;  // drop point relative to the cell's origin
    };
    // The offsets show that a drop need not hit the origin: -80, 85 and 50, -50 are still inside
    // the cell's reach, and the tile is moved the rest of the way.
    const Case cases[] = {{bucket_cell(1, 4), 0, 0}, {bucket_cell(2, 1), -80, 85},
                          {rusty_bucket(3), 50, -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        PlayField pf;  // with the pot: a held tile over it makes no strike
        pf.start();
        game::Cell* cell = pf.cell(c.cell);
        LetterTile* t = pf.tile('K', 500, 600);
        rt::InputScript s;
        PlayField::drop(s, pf.next_frame(), 500, 600, cell->x + c.dx, cell->y + c.dy);
        pf.run_script(s);
        EXPECT_EQ(t->x, cell->x);
        EXPECT_EQ(t->y, cell->y);
        EXPECT_EQ(t->frame, 1);
        // Both speeds have to be cleared, or the tile would go on falling and drifting out of the
        // cell it has just filled.
        EXPECT_EQ(t->vspeed, 0);
        EXPECT_EQ(t->hspeed, 0);
        EXPECT_EQ(cell->frame, 1);
        EXPECT_EQ(t->kill, 0);
        EXPECT_EQ(pf.controller()->strike, 0);
    }
}

struct ReturnCase {
    const char* name;
    double grab_x, grab_y;
    int frame_after;
    rt::KindId cell_filled;  // the cell at the grab point, or none
};

TEST(LetterTile, DropInTheBucketAreaOutsideEveryCellReturnsToTheGrabPoint) {
    // The grab point decides the frame. A tile taken at 600 goes back to frame 0, and those taken
    // at 1201 or lower go back to frame 1. The 1201 row stands between the two rules: it is below
    // the rain area, so the frame is 1, yet above the landing line, so the tile falls again.
    const ReturnCase cases[] = {
        {"from the rain area", 500, 600, 0, rt::kNoKind},
        {"from a cell", 90, 1343, 1, bucket_cell(1, 1)},
        {"from just below the rain area", 300, 1201, 1, rt::kNoKind},
        {"from the landing line", 1000, 1339, 1, bucket_cell(1, 6)},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(without_pot());
        pf.start();
        LetterTile* t = pf.tile('R', c.grab_x, c.grab_y);
        // With the speeds cleared first, any movement seen after the drop must come from speeds
        // that the return has set again.
        t->hspeed = t->vspeed = 0;
        rt::InputScript s;
        PlayField::drop(s, pf.next_frame(), c.grab_x, c.grab_y, 540, 1850);
        pf.run_script(s);
        // Back at the grab point; from above the landing line it falls again.
        const bool falls = c.grab_y < game::kLandingLineY;
        // Traced for two rows: 600 is above the landing line, so the tile is found at 500.1, 601,
        // while 1343 is below it and the tile stays at exactly 90, 1343.
        EXPECT_NEAR(t->x, c.grab_x + (falls ? 0.1 : 0), 1e-9);
        EXPECT_EQ(t->y, c.grab_y + (falls ? 1 : 0));
        EXPECT_EQ(t->frame, c.frame_after);
        EXPECT_EQ(t->grab, 0);
        if (c.cell_filled != rt::kNoKind) {
            EXPECT_EQ(pf.cell(c.cell_filled)->frame, 1);
        }
    }
}

TEST(LetterTile, ReleaseInTheRainAreaLetsTheTileFallFromThere) {
    PlayField pf(without_pot());
    pf.start();
    game::Cell* cell = pf.cell(bucket_cell(1, 2));
    LetterTile* t = pf.tile_in_cell('M', bucket_cell(1, 2));
    rt::InputScript s;
    PlayField::drop(s, pf.next_frame(), cell->x, cell->y, 700, 800);
    pf.run_script(s);
    EXPECT_EQ(t->frame, 0);
    EXPECT_EQ(t->y, 802);  // on the touch at 800, then falling
    EXPECT_EQ(cell->frame, 0);  // the cell it was lifted from stays empty
}

struct SwapCase {
    const char* name;
    double grab_x, grab_y;  // where the dropped tile was picked up
    int partner_frame;
    bool partner_falls;
    rt::KindId cell_at_grab_point;
};

TEST(LetterTile, DropOnAFilledCellSwapsTheTwoTiles) {
    // The partner's frame follows the landing line, not the rain area as for a returned tile. At
    // 1339 it gets frame 0 although it does not fall and does fill cell (1, 6), whereas a tile
    // returned to the same point in the test above gets frame 1.
    const SwapCase cases[] = {
        {"grab point in the rain area", 500, 600, 0, true, rt::kNoKind},
        {"grab point in another cell", 90, 1343, 1, false, bucket_cell(1, 1)},
        {"grab point on the landing line: 1339 is not below it", 1000, 1339, 0, false,
         bucket_cell(1, 6)},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf(without_pot());
        pf.start();
        game::Cell* target = pf.cell(bucket_cell(1, 3));
        LetterTile* partner = pf.tile_in_cell('T', bucket_cell(1, 3));
        LetterTile* dropped = pf.tile('A', c.grab_x, c.grab_y);
        dropped->hspeed = dropped->vspeed = 0;
        rt::InputScript s;
        // The drop is 30 pixels off the origin, so the checks below also show that a swap ends
        // with a full snap.
        PlayField::drop(s, pf.next_frame(), c.grab_x, c.grab_y, target->x + 30, target->y);
        pf.run_script(s);
        EXPECT_EQ(dropped->x, target->x);
        EXPECT_EQ(dropped->y, target->y);
        EXPECT_EQ(dropped->frame, 1);
        // The partner has left the target cell, but the dropped tile takes its place, so the cell
        // must still show as filled.
        EXPECT_EQ(target->frame, 1);
        // The dropped tile's grab point is also found in the game-wide xlast and ylast, and it is
        // the point where the partner ends up.
        EXPECT_EQ(pf.game().xlast, c.grab_x);
        EXPECT_EQ(pf.game().ylast, c.grab_y);
        EXPECT_EQ(partner->frame, c.partner_frame);
        EXPECT_NEAR(partner->x, c.grab_x + (c.partner_falls ? 0.1 : 0), 1e-9);
        EXPECT_EQ(partner->y, c.grab_y + (c.partner_falls ? 1 : 0));
        if (c.cell_at_grab_point != rt::kNoKind) {
            EXPECT_EQ(pf.cell(c.cell_at_grab_point)->frame, 1);
        }
    }
}

TEST(LetterTile, OneDropSwapsWithTheFirstLetterKindOnly) {
    PlayField pf(without_pot());
    pf.start();
    game::Cell* target = pf.cell(bucket_cell(1, 5));
    // Z is made before D on purpose: if the order of creation decided, Z would be the one swapped
    // out.
    LetterTile* z = pf.tile_in_cell('Z', bucket_cell(1, 5));
    LetterTile* d = pf.tile_in_cell('D', bucket_cell(1, 5));
    LetterTile* dropped = pf.tile('A', 400, 500);
    rt::InputScript s;
    PlayField::drop(s, pf.next_frame(), 400, 500, target->x, target->y);
    pf.run_script(s);
    EXPECT_EQ(d->y, 501);  // D (kind 6) comes before Z (kind 28)
    // Z is left alone and shares the cell with the dropped tile, since one drop moves one partner.
    EXPECT_EQ(z->x, target->x);
    EXPECT_EQ(z->y, target->y);
    EXPECT_EQ(dropped->x, target->x);
}

TEST(LetterTile, FadingPartnerIsMovedButFillsNoCell) {
    PlayField pf(without_pot());
    pf.start();
    game::Cell* target = pf.cell(bucket_cell(2, 2));
    LetterTile* partner = pf.tile_in_cell('O', bucket_cell(2, 2));
    partner->kill = 1;
    game::Cell* home = pf.cell(bucket_cell(2, 5));
    LetterTile* dropped = pf.tile_in_cell('N', bucket_cell(2, 5));
    rt::InputScript s;
    PlayField::drop(s, pf.next_frame(), home->x, home->y, target->x, target->y);
    pf.run_script(s);
    EXPECT_EQ(partner->x, home->x);
    EXPECT_EQ(partner->y, home->y);
    // The press emptied this cell. The fading partner now lies on it, but a tile with kill set
    // does not mark a cell as filled.
    EXPECT_EQ(home->frame, 0);
    EXPECT_EQ(dropped->x, target->x);
}

// A tile that lost the nearest-tile rule still gets the drag end; if it has
// fallen below the rain area by then, it is dropped as if it had been held.
TEST(LetterTile, NeverGrabbedTileReturnsToTheCreationGrabPointAndIsClamped) {
    PlayField pf(without_pot());
    pf.start();
    LetterTile* loser = pf.tile('A', 500, 1150);
    LetterTile* winner = pf.tile('B', 540, 1150);
    rt::InputScript s;
    const long f = pf.next_frame();
    // The touch is 30 from A and 10 from B, so only B is grabbed.
    s.down(f, 530, 1150);
    // The wait lets the free tile fall about 60 pixels, from 1150 to roughly 1210, which is past
    // the lower edge of the rain area. Released earlier, it would still be in the rain area and
    // the case would not arise.
    s.up(f + 60, 530, 1150);
    pf.run(60, s);
    EXPECT_EQ(winner->grab, 1);
    EXPECT_EQ(loser->grab, 0);
    EXPECT_GT(loser->y, game::kRainAreaMaxY);
    pf.run(1, s);
    EXPECT_NEAR(loser->x, 1005.1, 1e-9);  // (1050, 100), clamped by its update, then drift
    EXPECT_EQ(loser->y, 101);
    // Frame 0, because the point it was sent to, at y 100, lies in the rain area.
    EXPECT_EQ(loser->frame, 0);
}
