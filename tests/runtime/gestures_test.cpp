// Touch gestures: press, release, taps and drags with the game's two drag
// times, and the touch position through the camera view.
#include "probe.h"

namespace rt_test {
namespace {

// logged() filters by this set, so step, draw, space and collision entries stay out of the exact
// order comparisons below.
const std::set<std::string> kGestureEvents = {
    "press", "release", "release_anywhere", "tap", "drag_start", "dragging", "drag_end",
    "drag_start_anywhere", "drag_end_anywhere"};

class GestureTest : public WorldTest {
protected:
    // Frames count from 1: the first step() after the fixture is set up is frame 1.
    std::vector<std::string> gestures(long frame) const { return logged(frame, kGestureEvents); }
};

// No set_drag_time() call here: the test relies on the world starting with a drag time of zero.
TEST_F(GestureTest, WithDragTimeZeroEveryPressIsADragAtOnce) {
    make(1, 500, 500, "tile");
    make(2, 900, 900, "elsewhere");
    step({down(500, 500)});
    // The instance under the touch gets its own press and drag_start first, then the "anywhere"
    // event goes to both in order of creation. "dragging" already follows in the frame of the
    // press.
    EXPECT_EQ(gestures(1), (Log{"tile.press", "tile.drag_start", "tile.drag_start_anywhere",
                                "elsewhere.drag_start_anywhere", "tile.dragging"}));
    step({move(700, 700)});
    // At (700, 700) the touch is over neither instance, yet the tile still gets "dragging": it
    // goes to the instance where the drag began, not to what lies under the finger.
    EXPECT_EQ(gestures(2), (Log{"tile.dragging"}));
    // Released over the other instance: the drag end goes to where it began.
    step({up(900, 900)});
    EXPECT_EQ(gestures(3), (Log{"tile.drag_end", "tile.drag_end_anywhere",
                                "elsewhere.drag_end_anywhere", "elsewhere.release",
                                "tile.release_anywhere", "elsewhere.release_anywhere"}));
}

// is_drag and drag_start_frame must agree, as they are checked separately: a case that is no drag
// needs -1.
struct HoldCase {
    double drag_time_s;
    long up_frame;  // the touch goes down in frame 1
    bool is_drag;
    long drag_start_frame;  // -1: none
};

class HoldTest : public GestureTest, public ::testing::WithParamInterface<HoldCase> {};

// Frame 1 is at 16.7 ms; 0.16 s later is frame 10.6, so a held touch becomes
// a drag at frame 11, or at its release if that comes first in that frame.
TEST_P(HoldTest, TapOrDragByHowLongTheTouchWasHeld) {
    const HoldCase& c = GetParam();
    world.set_drag_time(c.drag_time_s);
    make(1, 500, 500, "card");
    // One step() is one frame, so the touch is held for up_frame - 1 frames. An up in frame 10 is
    // 9 * 16.7 = 150 ms after the down, one in frame 11 is 167 ms after it.
    for (long f = 1; f <= c.up_frame; ++f) {
        // Down and up in the same frame have to go into a single step(), since a second call would
        // already be the next frame.
        if (f == 1 && f == c.up_frame)
            step({down(500, 500), up(500, 500)});
        else if (f == 1)
            step({down(500, 500)});
        else if (f == c.up_frame)
            step({up(500, 500)});
        else
            step();
    }
    // The last drag_start in the log wins, so a second one in a later frame would show as a wrong
    // frame number.
    long drag_start = -1;
    bool tapped = false, drag_ended = false;
    for (const LogEntry& e : log) {
        if (e.what == "card.drag_start") drag_start = e.frame;
        if (e.what == "card.tap") tapped = true;
        if (e.what == "card.drag_end") drag_ended = true;
    }
    EXPECT_EQ(drag_start, c.drag_start_frame);
    EXPECT_EQ(drag_ended, c.is_drag);
    // A touch ends as a tap or as a drag, not as both. The release events below come in either
    // case.
    EXPECT_EQ(tapped, !c.is_drag);
    EXPECT_EQ(logged(c.up_frame, {"release", "release_anywhere"}),
              (Log{"card.release", "card.release_anywhere"}));
}

// In the last case the drag starts in frame 11, long before the release in frame 30. In the case
// above it the time runs out in the release frame itself, so drag_start and drag_end both fall in
// frame 11.
INSTANTIATE_TEST_SUITE_P(DragTimes, HoldTest,
                         ::testing::Values(HoldCase{0, 1, true, 1},       // down and up in one frame
                                           HoldCase{0, 5, true, 1},
                                           HoldCase{0.16, 1, false, -1},
                                           HoldCase{0.16, 10, false, -1},  // held 150 ms
                                           HoldCase{0.16, 11, true, 11},   // held 167 ms
                                           HoldCase{0.16, 30, true, 11}));

TEST_F(GestureTest, TapGoesToTheInstancesUnderTheReleasePoint) {
    world.set_drag_time(0.16);
    make(1, 500, 500, "pressed");
    make(2, 560, 500, "released on");
    // "pressed" covers x 450 to 550 and "released on" 510 to 610. So 470 is on the first alone and
    // 600 on the second alone.
    step({down(470, 500)});
    step({move(600, 500), up(600, 500)});
    EXPECT_EQ(gestures(1), (Log{"pressed.press"}));
    // The 130 units moved make no drag, as no tap distance is set. "pressed" gets only
    // release_anywhere, because the touch has left it.
    EXPECT_EQ(gestures(2), (Log{"released on.tap", "released on.release", "pressed.release_anywhere",
                                "released on.release_anywhere"}));
}

struct StrayCase {
    double tap_distance;  // 0: no limit
    double moved_to;      // x of the move in frame 2; the release in frame 3 is there too
    long drag_start_frame;  // -1: a tap
};

class StrayTest : public GestureTest, public ::testing::WithParamInterface<StrayCase> {};

// Within the drag time, a touch that moves beyond the tap distance becomes a
// drag as it gets there.
TEST_P(StrayTest, ATouchThatStraysBeyondTheTapDistanceIsADrag) {
    const StrayCase& c = GetParam();
    // The release comes two frames (33 ms) after the down, well within 160 ms, so only the
    // distance can turn the touch into a drag.
    world.set_drag_time(0.16);
    world.set_tap_distance(c.tap_distance);
    make(1, 500, 500, "card");
    step({down(500, 500)});
    step({move(c.moved_to, 500)});
    step({up(c.moved_to, 500)});
    long drag_start = -1;
    bool tapped = false;
    for (const LogEntry& e : log) {
        if (e.what == "card.drag_start") drag_start = e.frame;
        if (e.what == "card.tap") tapped = true;
    }
    EXPECT_EQ(drag_start, c.drag_start_frame);
    EXPECT_EQ(tapped, c.drag_start_frame < 0);
}

// The limit itself still counts as a tap: with 24, a move from 500 to 524 or 476 is a tap, while
// 525 starts a drag in frame 2. Both directions are covered, so the distance must not be signed.
INSTANTIATE_TEST_SUITE_P(TapDistances, StrayTest,
                         ::testing::Values(StrayCase{0, 540, -1}, StrayCase{24, 524, -1},
                                           StrayCase{24, 525, 2}, StrayCase{24, 476, -1},
                                           StrayCase{24, 470, 2}, StrayCase{100, 540, -1}));

// The touch at 520 lies on "a" (450 to 550) and "b" (490 to 590) but not on "c" (650 to 750). The
// release at (900, 900) is over none of them, and both still get their drag_end.
TEST_F(GestureTest, EveryInstanceUnderTheTouchIsPressedAndDragged) {
    make(1, 500, 500, "a");
    make(1, 540, 500, "b");
    make(2, 700, 500, "c");
    step({down(520, 500)});
    step({up(900, 900)});
    EXPECT_EQ(logged(1, {"press"}), (Log{"a.press", "b.press"}));
    EXPECT_EQ(logged(2, {"drag_end"}), (Log{"a.drag_end", "b.drag_end"}));
}

TEST_F(GestureTest, TouchStateFlagsAndHeldKey) {
    step({down(10, 20)});
    EXPECT_TRUE(world.touch().pressed);
    EXPECT_TRUE(world.touch().held);
    EXPECT_FALSE(world.touch().released);
    // The second argument is the space key. With no touch event, "pressed" drops after its one
    // frame while "held" lasts until the up.
    step({}, true);
    EXPECT_FALSE(world.touch().pressed);
    EXPECT_TRUE(world.touch().held);
    EXPECT_TRUE(world.space_held());
    // Leaving the second argument out means the key is up, so space_held() turns false in this
    // same frame.
    step({up(10, 20)});
    EXPECT_TRUE(world.touch().released);
    EXPECT_FALSE(world.touch().held);
    EXPECT_FALSE(world.space_held());
    // One touch point: an up without a down and a second down are ignored.
    make(1, 500, 500, "p");
    // Frame 4, as three steps came before. The touch is already up, so not even release_anywhere
    // is sent.
    step({up(500, 500)});
    EXPECT_TRUE(logged(4, {"release", "release_anywhere"}).empty());
    step({down(500, 500), down(500, 500)});
    EXPECT_EQ(logged(5, {"press"}), (Log{"p.press"}));
}

// The key is held in frames 1 and 2 and up in frame 3, so the single instance gets two events in
// all.
TEST_F(GestureTest, SpaceKeyEventEveryFrameItIsHeld) {
    make(1, 0, 0, "p");
    step({}, true);
    step({}, true);
    step({}, false);
    EXPECT_EQ(logged(1, {"space"}).size() + logged(2, {"space"}).size() + logged(3, {"space"}).size(), 2u);
}

// The room position is the raw one less the viewport's corner, scaled from the viewport's size to
// 1080x1920, plus the view's corner.
struct MappingCase {
    rt::DeviceViewport viewport;
    double view_x, view_y;
    double raw_x, raw_y;
    double room_x, room_y;
};

class TouchMappingTest : public GestureTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(TouchMappingTest, RoomPositionGoesThroughViewportAndView) {
    const MappingCase& c = GetParam();
    world.set_device_viewport(c.viewport);
    // The view has to be in place before the step, which works out the touch position from it.
    world.view().x = c.view_x;
    world.view().y = c.view_y;
    step({down(c.raw_x, c.raw_y)});
    EXPECT_DOUBLE_EQ(world.touch().x, c.room_x);
    EXPECT_DOUBLE_EQ(world.touch().y, c.room_y);
    EXPECT_DOUBLE_EQ(world.touch().raw_x, c.raw_x);
    EXPECT_DOUBLE_EQ(world.touch().raw_y, c.raw_y);
}

// Second case: 300 * 1080 / 540 = 600 and 400 * 1920 / 960 = 800. Third: the raw point is the
// viewport's own corner, so it maps to 0, 0. Last: 1620 + 300 = 1920.
INSTANTIATE_TEST_SUITE_P(
    Viewports, TouchMappingTest,
    ::testing::Values(MappingCase{{0, 0, 1080, 1920}, 0, 0, 300, 400, 300, 400},
                      MappingCase{{0, 0, 540, 960}, 0, 0, 300, 400, 600, 800},
                      MappingCase{{100, 50, 540, 960}, 0, 0, 100, 50, 0, 0},  // letterboxed
                      MappingCase{{0, 0, 1080, 1920}, 1620, 0, 300, 400, 1920, 400}));

TEST_F(GestureTest, TouchRoomPositionFollowsAMovingViewWhileStill) {
    step({down(300, 400)});
    world.view().x = 500;
    // A step without touch events still works out the room position again: 300 + 500 = 800, while
    // the raw position stays at 300.
    step();
    EXPECT_EQ(world.touch().x, 800);
    EXPECT_EQ(world.touch().raw_x, 300);
}

}  // namespace
}  // namespace rt_test
