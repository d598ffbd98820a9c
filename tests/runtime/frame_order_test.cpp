// The order of events within a frame, and the three relations play relies on.
#include "probe.h"

namespace rt_test {
namespace {

class FrameOrderTest : public WorldTest {};

// A grabbed tile clears its grab flag in its update once no touch is held;
// the drag end of the release must still see the flag.
TEST_F(FrameOrderTest, DragEndComesBeforeTheDraggedInstancesUpdate) {
    Probe* tile = make(1, 500, 500, "tile");
    int grab_at_drag_end = -1;
    tile->hooks["press"] = [](rt::World&, Probe& p) { p.flag = 1; };
    tile->hooks["step"] = [](rt::World& w, Probe& p) {
        if (!w.touch().held) p.flag = 0;
    };
    tile->hooks["drag_end"] = [&](rt::World&, Probe& p) { grab_at_drag_end = p.flag; };

    step({down(500, 500)});
    step({up(500, 500)});

    EXPECT_EQ(grab_at_drag_end, 1);
    EXPECT_EQ(logged(2, {"drag_end", "step"}), (Log{"tile.drag_end", "tile.step"}));
}

// A release over the check area raises the controller's flag; the
// controller's update must find the dropped tile already snapped, whether the
// controller is older or younger than the tile and the area.
TEST_F(FrameOrderTest, FlagRaisedByAReleaseIsSeenAfterTheDragEndMovedTheTile) {
    for (bool controller_first : {true, false}) {
        SCOPED_TRACE(controller_first ? "controller oldest" : "controller youngest");
        Probe* controller = controller_first ? make(2, 0, 0, "controller") : nullptr;
        Probe* area = make(3, 540, 1500, "area");
        area->xscale = 10.8;
        area->yscale = 3;
        Probe* tile = make(1, 200, 1400, "tile");
        if (!controller) controller = make(2, 0, 0, "controller");
        controller->visible = false;
        area->hooks["release"] = [controller](rt::World&, Probe&) { controller->flag = 1; };
        tile->hooks["drag_end"] = [](rt::World&, Probe& p) {
            p.x = 630;  // snaps into the cell at (630, 1523)
            p.y = 1523;
        };
        double seen_x = -1, seen_y = -1;
        long seen_frame = -1;
        controller->hooks["step"] = [&](rt::World& w, Probe& p) {
            if (!p.flag) return;
            seen_x = tile->x;
            seen_y = tile->y;
            seen_frame = w.frame();
            p.flag = 0;
        };

        step({down(200, 1400)});
        step({move(300, 1450)});
        step({up(640, 1510)});

        EXPECT_EQ(seen_frame, world.frame());
        EXPECT_EQ(seen_x, 630);
        EXPECT_EQ(seen_y, 1523);
        for (Probe* p : {controller, area, tile}) world.destroy(*p);
        step();
    }
}

TEST_F(FrameOrderTest, MotionAndOverlapsComeAfterTheUpdate) {
    Probe* tile = make(1, 100, 0, "tile");  // bottom edge at y 50
    Probe* pot = make(2, 100, 105, "pot");  // top edge at y 55
    tile->collides_with = {2};
    double y_at_step = -1, y_at_collision = -1;
    tile->hooks["step"] = [&](rt::World&, Probe& p) {
        y_at_step = p.y;
        p.vspeed = 10;
        p.hspeed = 0.5;
    };
    tile->hooks["collision"] = [&](rt::World&, Probe& p) { y_at_collision = p.y; };

    step();

    EXPECT_EQ(y_at_step, 0);
    EXPECT_EQ(y_at_collision, 10);
    EXPECT_EQ(tile->x, 100.5);
    EXPECT_EQ(tile->last_other, pot);
    EXPECT_EQ(logged(1, {"step", "collision", "draw"}),
              (Log{"tile.step", "pot.step", "tile.collision", "tile.draw", "pot.draw"}));
}

TEST_F(FrameOrderTest, PhasesRunInOrderWithinOneFrame) {
    Probe* a = make(1, 500, 500, "a");
    a->collides_with = {1};
    make(1, 520, 500, "b");

    step({down(500, 500), up(500, 500)}, true);

    EXPECT_EQ(logged(1), (Log{"a.press", "b.press",                        // under the touch
                              "a.drag_start", "b.drag_start",              // drag time 0
                              "a.drag_start_anywhere", "b.drag_start_anywhere",
                              "a.drag_end", "b.drag_end",
                              "a.drag_end_anywhere", "b.drag_end_anywhere",
                              "a.release", "b.release",
                              "a.release_anywhere", "b.release_anywhere",
                              "a.space", "b.space",
                              "a.step", "b.step",
                              "a.collision",
                              "a.draw", "b.draw"}));
}

TEST_F(FrameOrderTest, HigherDepthIsDrawnFirstAndEqualDepthsInCreationOrder) {
    make(1, 0, 0, "front", -5);
    make(1, 0, 0, "back", 100);
    make(1, 0, 0, "middle1", 0);
    make(1, 0, 0, "middle2", 0);
    step();
    EXPECT_EQ(logged(1, {"draw"}), (Log{"back.draw", "middle1.draw", "middle2.draw", "front.draw"}));
}

TEST_F(FrameOrderTest, InstancesCreatedDuringAPhaseWaitForTheNextPhase) {
    Probe* maker = make(1, 0, 0, "maker");
    maker->hooks["step"] = [this](rt::World& w, Probe& p) {
        if (w.frame() == 1) make(2, 0, 0, "child");
        p.hspeed = 0;
    };
    step();
    // The child was created during the update: no update of its own this
    // frame, but it is moved and drawn.
    EXPECT_EQ(logged(1, {"step", "create", "draw"}),
              (Log{"maker.step", "k2.create", "maker.draw", "child.draw"}));
    step();
    EXPECT_EQ(logged(2, {"step"}), (Log{"maker.step", "child.step"}));
}

TEST_F(FrameOrderTest, DestroyedInstanceGetsNoFurtherEventsAndIsFreedAtTheEnd) {
    Probe* a = make(1, 0, 0, "a");
    Probe* b = make(1, 0, 0, "b");
    a->hooks["step"] = [b](rt::World& w, Probe&) { w.destroy(*b); };
    step();
    EXPECT_EQ(logged(1, {"step", "draw"}), (Log{"a.step", "a.draw"}));
    EXPECT_EQ(world.count(1), 1);
    EXPECT_EQ(world.first(1), a);
}

TEST_F(FrameOrderTest, DefaultDrawShowsTheSpriteAtFrameScaleAndAlphaUnlessInvisible) {
    struct Plain : rt::Instance {};
    world.kinds().add<Plain>(20, "plain");
    rt::Instance* shown = world.create(20, 10, 20, 0);
    shown->sprite = box;
    shown->frame = 0;
    shown->xscale = 2;
    shown->alpha = 0.5;
    rt::Instance* hidden = world.create(20, 0, 0, 0);
    hidden->sprite = box;
    hidden->visible = false;
    world.create(20, 0, 0, 0);  // no sprite
    step();
    ASSERT_EQ(world.draw_list().commands().size(), 1u);
    const auto& cmd = std::get<rt::SpriteCmd>(world.draw_list().commands()[0]);
    EXPECT_EQ(cmd.sprite, box);
    EXPECT_EQ(cmd.x, 10);
    EXPECT_EQ(cmd.y, 20);
    EXPECT_EQ(cmd.xscale, 2);
    EXPECT_EQ(cmd.alpha, 0.5);
}

}  // namespace
}  // namespace rt_test
