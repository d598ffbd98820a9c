// The shipped sprite list keeps the frame size, origin and collision box
// every sprite had while its image held whole frames, and the sprite font
// its glyph extents: trimming the images changes what is drawn from, never
// what collision, point and press queries answer or how text is laid out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/sprites.h"

namespace {

// Ends in a slash, so file names are appended directly.
const std::string kSprites = std::string(GAME_ASSETS_DIR) + "/sprites/";

// sprites.txt as it was before the images were trimmed.
struct WholeFrame {
    // The rows below fill these fields by position, so their order here must match the columns.
    const char* name;
    int frames, width, height;
    int origin_x, origin_y;
    int bbox_left, bbox_top, bbox_right, bbox_bottom;
};
// Row order matters: a row's index is taken as the sprite id, so spr_tile must load as id 0. Box
// edges are inclusive: a 120 pixel wide tile has its right edge at 119, and the flowers' box from
// 80 to 140 covers 61 columns of a 220 pixel frame.
const WholeFrame kWholeFrames[] = {
    {"spr_tile", 3, 120, 120, 60, 60, 0, 0, 119, 119},
    {"spr_cell", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_rusty", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_check", 1, 160, 160, 80, 80, 0, 0, 159, 159},
    {"spr_check_area", 1, 1080, 360, 540, 290, 0, 0, 1079, 359},
    {"spr_flower_pot", 1, 1080, 20, 540, 10, 0, 0, 1079, 19},
    {"spr_count11", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count12", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count13", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count14", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count15", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count16", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count21", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count22", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count23", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count24", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count25", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_count26", 2, 180, 180, 90, 90, 0, 0, 179, 179},
    {"spr_flower_1", 1, 220, 300, 110, 300, 80, 230, 140, 299},
    {"spr_flower_2", 1, 220, 300, 110, 300, 80, 230, 140, 299},
    {"spr_flower_3", 1, 220, 300, 110, 300, 80, 230, 140, 299},
    {"spr_flower_4", 1, 220, 300, 110, 300, 80, 230, 140, 299},
    {"spr_letters", 1, 220, 300, 110, 300, 80, 230, 140, 299},
    {"spr_waterline1", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
    {"spr_waterline2", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
    {"spr_waterline3", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
    {"spr_rain_drop", 1, 6, 36, 3, 18, 0, 0, 5, 35},
    {"spr_glyphs", 73, 100, 110, 0, 0, 0, 0, 99, 109},
    {"spr_pause_button", 2, 330, 110, 165, 55, 0, 0, 329, 109},
    {"spr_pause_backdrop", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
    {"spr_lose_screen", 1, 980, 1500, 490, 750, 0, 0, 979, 1499},
    {"spr_button", 2, 640, 170, 320, 85, 0, 0, 639, 169},
    {"spr_toggle", 2, 960, 180, 480, 90, 0, 0, 959, 179},
    {"spr_challenge_card", 2, 940, 1300, 470, 650, 0, 0, 939, 1299},
    {"spr_mode_panel", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
    {"spr_mode_card", 1, 960, 520, 480, 430, 0, 0, 959, 519},
    {"spr_list_controller", 1, 1080, 1920, 540, 960, 0, 1832, 1079, 1919},
    {"spr_falling_letter", 27, 100, 100, 50, 50, 0, 0, 99, 99},
    {"spr_play_button", 1, 560, 220, 280, 110, 0, 0, 559, 219},
    {"spr_settings_button", 1, 520, 150, 260, 75, 0, 0, 519, 149},
    {"spr_tutorial_button", 1, 520, 150, 260, 75, 0, 0, 519, 149},
    {"spr_challenges_button", 1, 520, 150, 260, 75, 0, 0, 519, 149},
    {"spr_back", 1, 320, 130, 160, 65, 0, 0, 319, 129},
    {"spr_next", 1, 320, 130, 160, 65, 0, 0, 319, 129},
    {"spr_slider", 1, 800, 70, 400, 35, 0, 0, 799, 69},
    {"spr_slider_knob", 2, 110, 110, 55, 55, 0, 0, 109, 109},
    {"spr_save_button", 1, 320, 130, 160, 65, 0, 0, 319, 129},
    {"spr_background", 1, 1080, 1920, 540, 960, 0, 0, 1079, 1919},
};

// spr_glyphs.txt: each glyph frame's first and last inked column.
const std::pair<int, int> kGlyphExtents[] = {
    {22, 77}, {24, 75}, {24, 75}, {23, 76}, {26, 72}, {27, 72}, {22, 77}, {23, 76},
    {35, 64}, {27, 72}, {24, 75}, {27, 72}, {21, 78}, {23, 76}, {20, 78}, {26, 73},
    {19, 80}, {23, 76}, {25, 74}, {23, 76}, {24, 75}, {22, 77}, {14, 85}, {23, 75},
    {24, 75}, {23, 76}, {25, 74}, {25, 74}, {26, 73}, {25, 74}, {25, 74}, {28, 71},
    {24, 75}, {26, 72}, {35, 64}, {33, 66}, {26, 72}, {35, 63}, {17, 81}, {26, 73},
    {24, 75}, {25, 74}, {25, 74}, {29, 70}, {27, 72}, {29, 70}, {26, 73}, {25, 74},
    {20, 79}, {26, 73}, {26, 73}, {27, 72}, {24, 75}, {31, 68}, {26, 73}, {26, 72},
    {24, 75}, {27, 72}, {26, 73}, {26, 73}, {26, 73}, {26, 73}, {35, 64}, {34, 65},
    {34, 65}, {35, 64}, {26, 72}, {35, 64}, {31, 68}, {25, 74}, {29, 70}, {35, 64},
    {0, 24}
};

// Loads the shipped list afresh for each test, so glyph extents loaded by one test never reach
// another.
rt::SpriteRegistry shipped() {
    rt::SpriteRegistry sprites;
    // A fatal assertion can't be used in a function that returns a value, so a load error is
    // recorded as a failure and the registry is returned anyway. The callers' own assertions then
    // decide whether to go on.
    if (auto err = sprites.load(kSprites + "sprites.txt")) ADD_FAILURE() << *err;
    return sprites;
}

// Compares the shipped list with the table field by field. The checks in the loop are non-fatal,
// so one run reports every sprite and field that differs.
TEST(SpriteBoxes, EverySpriteKeepsItsFrameOriginAndBox) {
    const rt::SpriteRegistry sprites = shipped();
    // Fatal because the loop indexes the table by sprite id: with more sprites than rows it would
    // read past the end.
    ASSERT_EQ(sprites.count(), static_cast<int>(std::size(kWholeFrames)));
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& now = *sprites.get(id);
        const WholeFrame& was = kWholeFrames[id];
        // Adds the expected name to each failure below, since the values alone don't tell which
        // sprite they belong to.
        SCOPED_TRACE(was.name);
        // Also guards the order of the list: two swapped sprites fail here even if their sizes and
        // boxes are equal, as with spr_cell and spr_rusty.
        EXPECT_EQ(now.name, was.name);
        EXPECT_EQ(now.frames, was.frames);
        EXPECT_EQ(std::make_pair(now.width, now.height), std::make_pair(was.width, was.height));
        EXPECT_EQ(std::make_pair(now.origin_x, now.origin_y), std::make_pair(was.origin_x, was.origin_y));
        // Compared as one vector, so a failure prints all four edges together.
        EXPECT_EQ(std::vector<int>({now.bbox_left, now.bbox_top, now.bbox_right, now.bbox_bottom}),
                  std::vector<int>({was.bbox_left, was.bbox_top, was.bbox_right, was.bbox_bottom}));
    }
}

// The boxes the queries see, for placements the game uses (scaled, growing,
// mirrored, off the room's edge): the same as with the whole-frame list.
TEST(SpriteBoxes, CollisionAndPointQueriesAnswerAsBefore) {
    // Two registries answer the same queries: one loaded from the shipped list, the other built
    // from the table. The query code is the same for both, so a difference in the answers comes
    // from the sprite data.
    const rt::SpriteRegistry now = shipped();
    rt::SpriteRegistry was;
    for (const WholeFrame& s : kWholeFrames) {
        // Only the whole-frame fields are filled in; the trim rectangle keeps its defaults, so
        // this side carries nothing from the shipped trimming.
        rt::SpriteInfo info;
        info.name = s.name;
        info.frames = s.frames;
        info.width = s.width;
        info.height = s.height;
        info.origin_x = s.origin_x;
        info.origin_y = s.origin_y;
        info.bbox_left = s.bbox_left;
        info.bbox_top = s.bbox_top;
        info.bbox_right = s.bbox_right;
        info.bbox_bottom = s.bbox_bottom;
        // Added in table order, because the loop below uses one id for both registries.
        was.add(info);
    }
    struct Placement {
        double x, y, xscale, yscale;
    };
    // Negative scales matter most for boxes that aren't centred on the origin. That of
    // spr_list_controller runs from 872 to 959 pixels below it (1832 - 960 to 1919 - 960), so a
    // flip can't leave it in place. The fractional positions and scales bring in any rounding the
    // query does.
    const Placement placements[] = {{540, 960, 1, 1},    {90, 1343, 1, 1},     {300.5, 115.25, 0.01, 0.01},
                                     {700, 900, 0.7, 0.8}, {960, 1262, -1, 1},   {540, 960, 1, -1},
                                     {-40, 2000, 2, 2},    {10.75, 5.5, -0.5, -1.5}};
    // Fatal, since an id missing from either registry would leave nothing to compare.
    ASSERT_EQ(now.count(), was.count());
    for (rt::SpriteId id = 0; id < now.count(); ++id) {
        SCOPED_TRACE(now.get(id)->name);
        for (const Placement& p : placements) {
            // Both calls take identical arguments, so the sprite's stored data is the only input
            // that can differ.
            const rt::Rect a = now.bounds(id, p.x, p.y, p.xscale, p.yscale);
            const rt::Rect b = was.bounds(id, p.x, p.y, p.xscale, p.yscale);
            // Exact equality of doubles is intended: equal integers put through the same
            // arithmetic give equal results, so no tolerance is needed.
            EXPECT_EQ(std::vector<double>({a.left, a.top, a.right, a.bottom}),
                      std::vector<double>({b.left, b.top, b.right, b.bottom}))
                << "at " << p.x << "," << p.y << " scaled " << p.xscale << "," << p.yscale;
        }
    }
}

// Checks the inked columns stored for each glyph. In the first frame they run from 22 to 77, which
// is 56 of its 100 columns, both ends included.
TEST(SpriteBoxes, TheSpriteFontKeepsItsGlyphExtents) {
    // Not const, unlike in the other tests, because loading the extents changes the registry.
    rt::SpriteRegistry sprites = shipped();
    // An empty optional means success; on an error the test stops here and the message is printed
    // as the actual value.
    ASSERT_EQ(sprites.load_frame_extents("spr_glyphs", kSprites + "spr_glyphs.txt"), std::nullopt);
    const auto& extents = sprites.get(sprites.find("spr_glyphs"))->frame_extents;
    const std::vector<std::pair<int, int>> before(std::begin(kGlyphExtents), std::end(kGlyphExtents));
    // Vector equality covers length as well as order, so a missing or extra glyph fails too. The
    // table has 73 pairs, one for each frame of spr_glyphs.
    EXPECT_EQ(extents, before);
}

}  // namespace
