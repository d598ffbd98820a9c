// The play field: the flower's diagnostic counter and overlay, the check
// button and check area, water lines, rain drops, and the kinds' names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "support/play_field.h"

using test_support::bucket_cell;
using test_support::PlayField;
using test_support::PlayFieldOptions;
using test_support::rusty_bucket;

namespace {

// The press point lies above the spot (960, 1262) where the overlay test creates a flower, so it
// relies on the flower's picture reaching up from its origin.
constexpr double kFlowerX = 960, kFlowerY = 1100;   // a point on the flower
constexpr double kButtonX = 990, kButtonY = 1703;   // the check button

// The overlay's headline stands for the whole overlay: if that one text was drawn, the overlay
// counts as shown.
bool overlay_shown(const PlayField& pf) { return !pf.texts("DEBUG MODE").empty(); }

}  // namespace

// The stage is written straight into the sprite and one update must pull it back into range: 17
// becomes 18, 22 and 30 become 21, while 18 and 21 stay. Code that raises the stage can therefore
// overshoot for the rest of a frame.
TEST(Flower, PlacedWithTheFirstStageAndClampedIntoTheFour) {
    PlayField pf;
    pf.start();
    game::Flower* f = pf.flower();
    EXPECT_EQ(f->index, game::kFlowerFirstStage);
    for (int stage : {17, 18, 21, 22, 30}) {
        f->sprite = stage;
        pf.run(1);
        EXPECT_EQ(f->sprite, std::clamp(stage, 18, 21));
    }
}

// The press is added before the counter sinks in the same update. The first frame gives 0 + 100 -
// 1 = 99, the second 99 + 100 - 1 = 198, and 198 quiet frames later it is 0. The last five frames
// check that it stops there and does not go negative.
TEST(Flower, EachPressAddsOneHundredThatSinksByOnePerFrame) {
    PlayField pf;
    pf.start();
    rt::InputScript s;
    const long f = pf.next_frame();
    PlayField::tap(s, f, kFlowerX, kFlowerY);
    PlayField::tap(s, f + 1, kFlowerX, kFlowerY);
    pf.run(2, s);
    EXPECT_EQ(pf.flower()->debug, 198);
    pf.run(198);
    EXPECT_EQ(pf.flower()->debug, 0);
    pf.run(5);
    EXPECT_EQ(pf.flower()->debug, 0);
}

// One press decays to 0 within a hundred frames, so presses 101 frames apart start from 0 again
// and cannot add up. Faster presses would leave a remainder that grows towards 1000.
TEST(Flower, PressesSlowerThanOnePerHundredFramesNeverReachTheDiagnosticMode) {
    PlayField pf;
    pf.start();
    rt::InputScript s;
    const long f = pf.next_frame();
    for (int n = 0; n < 30; ++n) PlayField::tap(s, f + 101 * n, kFlowerX, kFlowerY);
    double highest = 0;
    // Stepping one frame at a time catches the peak, which lasts for a single frame after each
    // press.
    for (long frame = f; frame <= s.last_frame(); ++frame) {
        pf.run(1, s);
        highest = std::max(highest, pf.flower()->debug);
    }
    // The peak is 0 + 100 - 1. The strike count is checked too, because the mode would lower it on
    // every frame it is active.
    EXPECT_EQ(highest, 99);
    EXPECT_EQ(pf.controller()->strike, 0);
}

// At 1000 the counter stops sinking and the mode takes hold: strikes drop by one per frame, the
// flower returns to its first stage and the score is frozen. The overlay needs more than 1000, so
// this boundary value runs the mode with nothing drawn.
TEST(Flower, ExactlyOneThousandHoldsTheModeWithoutTheOverlay) {
    PlayField pf;
    pf.start();
    game::PlayController* pc = pf.controller();
    pc->strike = 3;
    pf.game().score = 250;
    // One update turns 901 into 900, and the next press then makes exactly 1000. Starting from 900
    // would give 899 and miss the boundary.
    pf.flower()->debug = 901;
    pf.flower()->sprite = game::kFlowerFirstStage + 2;
    pf.run(1);  // counting: 900, and the score it will hold is 250
    rt::InputScript s;
    const long f = pf.next_frame();
    PlayField::tap(s, f, kFlowerX, kFlowerY);
    pf.run(1, s);
    EXPECT_EQ(pf.flower()->debug, 1000);
    // The mode already acts in the update that reaches 1000, taking the strikes from 3 to 2. Nine
    // more frames below bring them to 2 - 9 = -7.
    EXPECT_EQ(pc->strike, 2);
    EXPECT_EQ(pf.flower()->sprite, game::kFlowerFirstStage);
    EXPECT_FALSE(overlay_shown(pf));

    pf.game().score += 36;  // taken back at the flower's next update
    pf.run(9);
    EXPECT_EQ(pf.flower()->debug, 1000) << "the counter no longer sinks";
    EXPECT_EQ(pf.game().score, 250);
    EXPECT_EQ(pc->strike, -7);
    EXPECT_FALSE(overlay_shown(pf));

    // Below zero strikes escalate nothing and end nothing.
    pf.tile('U', 500, 1250);
    // The tile hits the pot while the strike count is negative, and water lines belong to counts
    // from 0 upwards.
    pf.run(1);
    EXPECT_FALSE(pf.world.exists(game::obj_waterline1));
    EXPECT_FALSE(pf.world.exists(game::obj_waterline2));

    PlayField::tap(s, pf.next_frame(), kFlowerX, kFlowerY);
    pf.run(1, s);
    // The press adds its full 100 and nothing is taken off, as the counter no longer sinks from
    // 1000 on.
    EXPECT_EQ(pf.flower()->debug, 1100);
    EXPECT_TRUE(overlay_shown(pf));
}

// The same counters are set up in three rooms, so the room alone decides whether the overlay
// appears. The values differ from one another where possible, which shows that each line prints
// its own field.
TEST(Flower, OverlayListsTheControllersCountersInRoomsAfterTheSettings) {
    struct Case {
        const char* room;
        bool shown;
    } cases[] = {{"rm_play", true}, {"rm_main", false}, {"rm_settings", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        PlayFieldOptions o;
        o.start_room = c.room;
        PlayField pf(o);
        pf.start();
        // Rooms that lack a controller or a flower get one by hand. Without them the overlay would
        // be missing for the wrong reason, and the pointers below would be null.
        if (!pf.controller()) pf.world.create(game::obj_spawner, 0, 0, 0);
        if (!pf.flower()) pf.world.create(game::obj_flower, 960, 1262, game::kFlowerDepth);
        game::PlayController* pc = pf.controller();
        pc->time = 87.5;
        // Letter kinds start at 3 for A, so E is 7, the number expected in the spawn index line.
        // The letter max line prints the entry for this same kind, which is why slot E is the one
        // filled with 2.
        pc->spawn_index = game::letter_kind('E');
        pc->lettermax[static_cast<std::size_t>(game::letter_kind('E'))] = 2;
        pc->mode_state.cycle_letter = "q";
        pf.game().mode = 0;
        pf.flower()->debug = 1500;
        pf.run(1);
        EXPECT_EQ(overlay_shown(pf), c.shown);
        if (!c.shown) continue;
        // An ASSERT inside the lambda leaves only the lambda, so one missing line does not hide
        // the results for the lines after it.
        auto expect_text = [&](const std::string& text, double x, double y) {
            auto found = pf.texts(text);
            ASSERT_EQ(found.size(), 1u) << text;
            EXPECT_EQ(found[0].x, x) << text;
            EXPECT_EQ(found[0].y, y) << text;
            EXPECT_EQ(found[0].font, pf.game().fnt_test) << text;
        };
        expect_text("debug: 1500", 300, 150);
        expect_text("time: 87.50", 300, 200);
        expect_text("spawn index: 7", 300, 250);
        expect_text("timeto : 120", 300, 300);
        expect_text("letter max: 2", 300, 350);
        expect_text("mode: 0", 300, 600);
        expect_text("DEBUG MODE", 540, 950);
        expect_text("modevar:0", 540, 650);
        expect_text("modevar1:q", 540, 700);
        expect_text("modevar51: 0", 300, 750);
    }
}

// A press sets the button's alpha back to 0 and the same update adds the first 0.05. Counting that
// frame, 20 steps of 0.05 make it whole. A press during the fade-in works like any other and
// restarts it.
TEST(CheckButton, PressRaisesCheckAndTheButtonFadesInAgainOverTwentyFrames) {
    PlayField pf;
    pf.start();
    rt::Instance* button = pf.world.first(game::obj_check);
    game::PlayController* pc = pf.controller();
    rt::InputScript s;
    const long f = pf.next_frame();
    PlayField::tap(s, f, kButtonX, kButtonY);
    PlayField::tap(s, f + 5, kButtonX, kButtonY);  // again during the fade-in
    pf.run(1, s);
    EXPECT_EQ(pc->check, 1);
    EXPECT_DOUBLE_EQ(button->alpha, 0.05);
    // Cleared by hand, so the 1 found five frames later can come only from the second press.
    pc->check = 0;
    pf.run(5, s);
    EXPECT_EQ(pc->check, 1);
    EXPECT_DOUBLE_EQ(button->alpha, 0.05);
    // 18 more steps give 0.05 + 18 * 0.05 = 0.95, and the 19th reaches 1 and must stay there.
    pf.run(18);
    EXPECT_LT(button->alpha, 1);
    pf.run(1);
    EXPECT_EQ(button->alpha, 1);
    pf.run(3);
    EXPECT_EQ(button->alpha, 1);
}

// A touch goes down at one point and comes up at another; checks says whether the release should
// raise the controller's check flag.
struct AreaCase {
    const char* name;
    double down_x, down_y, up_x, up_y;
    bool checks;
};

// The release point decides, whatever lies under the touch when it goes down. The two drags use
// the same pair of points in opposite directions and get opposite results. At x 540, y 1612 still
// counts and 1850 does not.
TEST(CheckArea, ReleaseOverItRaisesCheckWhereverTheTouchWentDown) {
    const AreaCase cases[] = {
        {"tap on it", 540, 1500, 540, 1500, true},
        {"drag from the rain area onto it", 300, 500, 450, 1343, true},
        {"drag off it into the rain area", 450, 1343, 300, 500, false},
        {"release below it", 540, 1850, 540, 1850, false},
        {"bottom edge of the second row", 540, 1612, 540, 1612, true},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf;
        pf.start();
        rt::InputScript s;
        PlayField::drop(s, pf.next_frame(), c.down_x, c.down_y, c.up_x, c.up_y);
        pf.run_script(s);
        EXPECT_EQ(pf.controller()->check, c.checks ? 1 : 0);
    }
}

// The alpha must be 0 straight after creation, before an update has run, or the line would flash
// up at full strength. Update 50 must land on exactly 1, and ten more must not push it past.
TEST(WaterLine, FadesInFromZeroAndIsWholeAfterItsFiftiethUpdate) {
    for (rt::KindId line : {game::obj_waterline1, game::obj_waterline2, game::obj_waterline3}) {
        SCOPED_TRACE(line);
        PlayField pf;
        pf.start();
        rt::Instance* w = pf.world.create(line, 540, 960, 101);
        EXPECT_EQ(w->alpha, 0);
        EXPECT_EQ(w->frame, 0);
        pf.run(49);
        EXPECT_LT(w->alpha, 1);
        pf.run(1);
        EXPECT_EQ(w->alpha, 1);
        pf.run(10);
        EXPECT_EQ(w->alpha, 1);
    }
}

// A drop falls one unit per update and loses 0.002 alpha up to y 1210, then 0.1 below it. From
// 1150 that is 61 slow steps, leaving 0.878, then 9 fast ones to reach 0 in update 70. The update
// after that removes it, hence 71. From 95 it stays above the line throughout: 500 slow steps,
// gone in 501.
TEST(RainDrop, FadesSlowlyAboveTheLineAndFastBelowItThenGoes) {
    struct Case {
        double y;
        int removed_in_update;
    } cases[] = {{1150, 71}, {1210, 12}, {1211, 11}, {95, 501}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        PlayField pf;
        pf.start();
        rt::Instance* drop = pf.world.create(game::obj_rain_drop, 300, c.y, 101);
        // Stops one update short of removal: the drop is already fully faded but still exists. Its
        // sideways drift is 0.1 per update.
        pf.run(c.removed_in_update - 1);
        ASSERT_EQ(pf.world.count(game::obj_rain_drop), 1);
        EXPECT_EQ(drop->alpha, 0);
        EXPECT_NEAR(drop->x, 300 + 0.1 * (c.removed_in_update - 1), 1e-6);
        pf.run(1);
        EXPECT_EQ(pf.world.count(game::obj_rain_drop), 0);
    }
}

// The text climbs one unit per frame and is still opaque after 105 frames, at y 795. It exists and
// draws through frame 124 and is removed in frame 125.
TEST(FloatText, RisesFadesForItsLastFifteenFramesAndGoes) {
    PlayField pf;
    pf.start();
    rt::Instance* t = pf.world.create(game::obj_float_text, 540, 900, 0);
    pf.run(105);
    EXPECT_EQ(t->alpha, 1);
    EXPECT_EQ(t->y, 900 - 105);
    pf.run(19);
    ASSERT_EQ(pf.world.count(game::obj_float_text), 1);
    EXPECT_EQ(pf.texts("test").size(), 1u);
    pf.run(1);
    EXPECT_EQ(pf.world.count(game::obj_float_text), 0);
}

// The empty mark is a single space, not an empty string, and the word check relies on the same
// mark for blank cells.
TEST(Cells, EmptyAtCreationWithTheirSpriteAndAllSeventeenNamed) {
    PlayField pf;
    pf.start();
    struct Case {
        const char* name;
        rt::KindId kind;
        const char* sprite;
    } cases[] = {{"obj_count11", bucket_cell(1, 1), "spr_cell"}, {"obj_count16", bucket_cell(1, 6), "spr_cell"},
                 {"obj_count23", bucket_cell(2, 3), "spr_cell"}, {"obj_count26", bucket_cell(2, 6), "spr_cell"},
                 {"obj_hold1", rusty_bucket(1), "spr_rusty"},    {"obj_hold5", rusty_bucket(5), "spr_rusty"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pf.world.kinds().find(c.name), c.kind);
        game::Cell* cell = pf.cell(c.kind);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->letter, " ");
        EXPECT_EQ(cell->frame, 0);
        EXPECT_EQ(cell->sprite, pf.world.sprites().find(c.sprite));
    }
}

// The ids are written as plain numbers so that a reordered registration shows up here. They run
// without gaps: A is 3, Z is 3 + 25 = 28, the first bucket row starts at 29, the second six later
// at 35, the rusty buckets at 41. Loops over obj_A to obj_Z and sums such as obj_count11 + column
// - 1 depend on this.
TEST(Kinds, RegisteredUnderTheirNames) {
    rt::KindRegistry kinds;
    game::register_core_kinds(kinds);
    const std::pair<const char*, rt::KindId> names[] = {
        {"obj_A", 3},          {"obj_Q", 19},         {"obj_Z", 28},           {"obj_count11", 29},
        {"obj_count21", 35},   {"obj_hold1", 41},     {"obj_hold5", 45},       {"obj_spawner", 46},
        {"obj_ini", 47},       {"obj_flower", 48},    {"obj_flower_pot", 49},  {"obj_waterline1", 50},
        {"obj_waterline3", 52}, {"obj_rain_drop", 53}, {"obj_check", 54},      {"obj_check_area", 55},
        {"obj_float_text", 56}};
    for (const auto& [name, kind] : names) EXPECT_EQ(kinds.find(name), kind) << name;
}

// The inline rounding behind every fade must agree with std::round bit for
// bit, or seeded games would part from recordings made before it.
TEST(StepExact, RoundsExactlyAsTheLibraryDoes) {
    // These inputs break the usual shortcuts. 0.49999999999999994 + 0.5 rounds up to 1.0 in double
    // arithmetic, so adding a half and flooring gives 1 instead of 0. Halves must go away from
    // zero, 2.5 to 3. From 4503599627370496 on, doubles have no fraction, and the value just
    // before it still has a half.
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            0.3, -0.3, 999.5, 998.0000000000001, 4503599627370495.5, -4503599627370495.5,
                            4503599627370496.0, 9007199254740993.0, 1e300, -1e300,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::denorm_min()};
    // Comparing bytes tells 0.0 from -0.0, which == treats as equal; rounding -0.3 has to give
    // -0.0.
    auto same_bits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (double v : cases) EXPECT_TRUE(same_bits(game::round_half_away(v), std::round(v))) << v;
    // NaN is tested apart because its bit pattern is not fixed.
    EXPECT_TRUE(std::isnan(game::round_half_away(std::numeric_limits<double>::quiet_NaN())));
    // The values fades and growth meet: thousandths, stepped both ways.
    for (int n = -2000; n <= 2000; ++n)
        for (double delta : {0.002, -0.002, 0.015, 0.02, -0.02, 0.1, -0.1, 0.05}) {
            // For n = 500 and delta 0.002 this is 502 or a hair beside it, the kind of near-whole
            // value that rounding has to bring back.
            const double v = (n / 1000.0 + delta) * 1000;
            EXPECT_TRUE(same_bits(game::round_half_away(v), std::round(v))) << v;
        }
}

// Rain drops step their alpha through a table of thousandths instead of
// step_exact: every step they can take must land on the same bits.
TEST(RainDrop, FadesByTheTableExactlyAsStepExactWould) {
    auto same_bits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Starts at 1, since a drop at 0 has nothing left to lose. The steps 2 and 100 are the two
    // deltas counted in thousandths.
    for (int k = 1; k <= 1000; ++k)
        for (auto [delta, step] : {std::pair{-0.002, 2}, std::pair{-0.1, 100}}) {
            // Both sides stop at zero: k = 1 with step 2 would be -0.001 and index -1. With 0.0 as
            // the first argument, std::max also returns plain 0.0 when the step yields -0.0, so
            // the bits match the table.
            const double by_formula = std::max(0.0, game::step_exact(game::kThousandths[k], delta));
            EXPECT_TRUE(same_bits(game::kThousandths[std::max(0, k - step)], by_formula)) << k << " " << delta;
        }
}
