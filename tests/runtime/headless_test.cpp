// Input scripts and the headless driver.
#include "probe.h"
#include "temp_dir.h"

namespace rt_test {
namespace {

TEST(InputScriptTest, ParsesEventsInOrderWithComments) {
    std::string error;
    auto script = rt::InputScript::parse(
        "# a drag and a held space key\n"
        "1 down 100 200\n"
        "  2 move 150.5 -3   # past the top\n"
        "2 up 150.5 -3\n"
        "\n"
        "4 space down\n"
        "9 space up\n",
        &error);
    ASSERT_TRUE(script.has_value()) << error;
    // Leading blanks, trailing comments and empty lines are skipped, and the two events of frame 2
    // keep their text order. The ASSERT on the size guards the indexing below it.
    rt::FrameInput f2 = script->at(2, rt::DeviceViewport{});
    ASSERT_EQ(f2.touch.size(), 2u);
    EXPECT_EQ(f2.touch[0].type, rt::TouchEvent::Type::move);
    EXPECT_EQ(f2.touch[0].raw_x, 150.5);
    EXPECT_EQ(f2.touch[1].type, rt::TouchEvent::Type::up);
    EXPECT_TRUE(script->at(3, {}).touch.empty());
    EXPECT_FALSE(script->at(3, {}).space_held);
    EXPECT_TRUE(script->at(4, {}).space_held);
    // The key is a state carried forward, not an event of one frame: no line names frame 8, yet
    // the press at 4 holds until the release at 9.
    EXPECT_TRUE(script->at(8, {}).space_held);
    EXPECT_FALSE(script->at(9, {}).space_held);
    EXPECT_EQ(script->last_frame(), 9);
}

struct BadScript {
    const char* text;
    const char* message_part;
};

class InputScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

// The bad line always follows a valid one, so the expected number is 2. Searching backwards from
// position 0 can match only at the start, which makes this a prefix check.
TEST_P(InputScriptErrorTest, GivesOneLineNamingTheLine) {
    std::string error;
    auto script = rt::InputScript::parse(std::string("1 down 0 0\n") + GetParam().text + "\n", &error);
    EXPECT_FALSE(script.has_value());
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Frames must be whole numbers from 1 up, and a bad token is quoted back. Too few and too many
// coordinates both get the usage text of that event, and nan is refused as a coordinate.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrorTest,
    ::testing::Values(BadScript{"0 down 1 1", "frame '0'"}, BadScript{"-2 down 1 1", "frame '-2'"},
                      BadScript{"x down 1 1", "frame 'x'"}, BadScript{"1.5 down 1 1", "frame '1.5'"},
                      BadScript{"3", "an event must follow"}, BadScript{"3 jump 1 1", "unknown event 'jump'"},
                      BadScript{"3 down 1", "expected '<frame> down <x> <y>'"},
                      BadScript{"3 move 1 2 3", "expected '<frame> move <x> <y>'"},
                      BadScript{"3 up a 2", "x 'a'"}, BadScript{"3 up 1 nan", "y 'nan'"},
                      BadScript{"3 space", "space down|up"}, BadScript{"3 space held", "space down|up"}));

TEST(InputScriptTest, AFrameOfMoreEventsThanAHandMakesIsRefused) {
    std::string text = "1 down 0 0\n";
    // Exactly 1024 events on frame 9 still parse, although the script then holds 1025 in total:
    // the limit is per frame. The later "9 up" is the 1025th, and the "2 up" before it does not
    // restart the count.
    for (int n = 0; n < 1024; ++n) text += "9 move 1 2\n";
    std::string error;
    EXPECT_TRUE(rt::InputScript::parse(text, &error).has_value()) << error;
    // Out of order, the frame's events are counted all the same.
    text += "2 up 1 2\n9 up 1 2\n";
    EXPECT_FALSE(rt::InputScript::parse(text, &error).has_value());
    EXPECT_EQ(error, "frame 9 has more than 1024 events");
}

TEST(InputScriptTest, LoadNamesTheFile) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(rt::InputScript::load(dir.file("missing.txt"), &error).has_value());
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    write_file(dir.file("bad.txt"), "1 down 0 0\n2 wave\n");
    EXPECT_FALSE(rt::InputScript::load(dir.file("bad.txt"), &error).has_value());
    // The path goes in front of the parser's own message, so the line number stays readable after
    // it.
    EXPECT_EQ(error.rfind(dir.file("bad.txt") + ": line 2: ", 0), 0u) << error;
    write_file(dir.file("good.txt"), "1 down 0 0\n");
    EXPECT_TRUE(rt::InputScript::load(dir.file("good.txt"), &error).has_value());
}

TEST(InputScriptTest, BuiltScriptPrintsAndParsesBackTheSame) {
    rt::InputScript script;
    // The last argument is the number of moves: (400 - 100) / 3 gives steps of 100 on frames 11 to
    // 13, and the release shares frame 13 with the last move. The space events are added after the
    // drag but print in frame order.
    script.drag(10, 100, 1000, 400, 1300, 3).space(5, true).space(20, false).down(30, 0.25, 1e-3);
    std::string error;
    auto again = rt::InputScript::parse(script.to_text(), &error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_EQ(again->to_text(), script.to_text());
    EXPECT_EQ(script.to_text(),
              "5 space down\n10 down 100 1000\n11 move 200 1100\n12 move 300 1200\n"
              "13 move 400 1300\n13 up 400 1300\n20 space up\n30 down 0.25 0.001\n");
}

TEST(InputScriptTest, ScreenUnitsMapThroughTheViewport) {
    rt::InputScript script;
    script.down(1, 540, 960);
    // The viewport starts at x 100 and is 540x960, half the 1080x1920 view, so 540 becomes 100 +
    // 540 / 2 = 370 and 960 becomes 480.
    rt::FrameInput in = script.at(1, rt::DeviceViewport{100, 0, 540, 960});
    ASSERT_EQ(in.touch.size(), 1u);
    EXPECT_EQ(in.touch[0].raw_x, 100 + 270);
    EXPECT_EQ(in.touch[0].raw_y, 480);
}

class HeadlessTest : public WorldTest {};

TEST_F(HeadlessTest, RunsFramesWithTheFrameClockAndTheScript) {
    Probe* p = make(1, 500, 500, "tile");
    std::vector<double> clock_at_step;
    p->hooks["step"] = [&](rt::World& w, Probe&) { clock_at_step.push_back(w.clock().now_ms()); };
    rt::InputScript script;
    // Press on frame 2, moves to 650 on frame 3 and 800 on frame 4, release also on frame 4. Space
    // is held on frame 3 alone.
    script.drag(2, 500, 500, 800, 500, 2).space(3, true).space(4, false);
    rt::HeadlessDriver driver(world);
    driver.run(5, script);
    EXPECT_EQ(world.frame(), 5);
    ASSERT_EQ(clock_at_step.size(), 5u);
    // Time comes from the frame count, not from the machine: frame n reads n * 1000 / 60 ms during
    // its update, about 16.67 on the first frame.
    EXPECT_DOUBLE_EQ(clock_at_step[0], 1000.0 / 60);
    EXPECT_DOUBLE_EQ(clock_at_step[4], 5000.0 / 60);
    EXPECT_EQ(logged(2, {"press"}), (Log{"tile.press"}));
    EXPECT_EQ(logged(4, {"drag_end"}), (Log{"tile.drag_end"}));
    EXPECT_EQ(logged(3, {"space"}).size(), 1u);
    EXPECT_TRUE(logged(4, {"space"}).empty());
    // The touch position outlives the release: frame 5 has no touch event and still reads 800.
    EXPECT_EQ(world.touch().x, 800);
}

TEST_F(HeadlessTest, SpaceKeyStaysHeldAcrossScripts) {
    make(1, 0, 0, "p");
    rt::HeadlessDriver driver(world);
    driver.run(2, rt::InputScript().space(1, true));
    driver.run(2);
    EXPECT_EQ(logged(4, {"space"}).size(), 1u);
    // Script frames are world frames, not counted from the start of a run. Four frames have
    // passed, so the release must be at 5 to act in this one-frame run.
    driver.run(1, rt::InputScript().space(5, false));
    EXPECT_TRUE(logged(5, {"space"}).empty());
}

TEST_F(HeadlessTest, StopsWhenTheGameEnds) {
    kind_hooks[1]["step"] = [](rt::World& w, Probe&) {
        // Ending the game from an update lets the run return early, with the counter still at 3 of
        // the 100 frames asked for.
        if (w.frame() == 3) w.end_game();
    };
    make(1, 0, 0, "p");
    rt::HeadlessDriver(world).run(100);
    EXPECT_EQ(world.frame(), 3);
}

TEST_F(HeadlessTest, SameSeedAndInputGiveTheSameGame) {
    auto play = [](rt::World& w) {
        std::vector<std::int64_t> draws;
        // Seeding first makes the result independent of whatever either world drew before.
        w.random().seed_with(1234);
        rt::HeadlessDriver driver(w);
        for (int i = 0; i < 3; ++i) {
            // Reseeding here must itself follow from the fixed seed; a seed taken from real time
            // would make the two lists differ.
            w.random().randomize();  // as the play controller does on creation
            draws.push_back(w.random().irandom_range(3, 28));
            driver.run(1);
        }
        return draws;
    };
    rt::World other;
    EXPECT_EQ(play(world), play(other));
}

}  // namespace
}  // namespace rt_test

namespace rt_test {
namespace {

// Touches from a script are kept within the 1080x1920 view, huge values too.
TEST(InputScriptClamp, TouchesOutsideTheViewMoveToItsEdge) {
    std::string error;
    // 1e308 is still a finite double, so it parses and is then clamped.
    const auto script = rt::InputScript::parse("1 down 1e308 -1e308\n1 move -5 2000\n1 up 540 960\n", &error);
    ASSERT_TRUE(script.has_value()) << error;
    const auto touch = script->at(1, rt::DeviceViewport{}).touch;
    ASSERT_EQ(touch.size(), 3u);
    // Both edges are inclusive: -5 becomes 0 and 2000 becomes 1920. The last touch lies inside and
    // passes unchanged, as the default viewport neither shifts nor scales.
    const double expected[3][2] = {{1080, 0}, {0, 1920}, {540, 960}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(touch[i].raw_x, expected[i][0]) << i;
        EXPECT_EQ(touch[i].raw_y, expected[i][1]) << i;
    }
}

}  // namespace
}  // namespace rt_test
