// Rooms: start, change at the end of the frame, persistent instances,
// restart and the end of the game.
#include "probe.h"

namespace rt_test {
namespace {

// Drives a World through three small rooms and checks when a room change, restart or game end
// takes hold. The constructor only registers the rooms; a test calls start() to enter the first
// one and then step() for each frame. Requests made between steps or inside hooks are carried out
// at the end of a frame, so checks come after the next step(). Hooks in kind_hooks are copied into
// a probe at its creation and must be set before its room is entered.
class RoomTest : public WorldTest {
protected:
    RoomTest() {
        // Rooms are indexed in the order they are added, here 0 to 2, which is also the order
        // goto_next_room() follows. The last two numbers are the view position.
        world.add_room({"rm_first", {{1, 100, 100, 0}, {2, 200, 200, 5}}, rt::kBlack, 0, 0});
        world.add_room({"rm_second", {{3, 300, 300, 0}}, rt::kBlack, 540, 10});
        world.add_room({"rm_third", {}, rt::kBlack, 0, 0});
    }
};

TEST_F(RoomTest, StartEntersTheFirstRoomAndCreatesItsInstancesInOrder) {
    world.start();
    EXPECT_EQ(world.room_name(), "rm_first");
    EXPECT_EQ(world.room_index(), 0);
    EXPECT_EQ(logged(0), (Log{"k1.create", "k2.create"}));
    ASSERT_NE(world.first(2), nullptr);
    EXPECT_EQ(world.first(2)->x, 200);
    EXPECT_EQ(world.first(2)->depth, 5);
}

TEST_F(RoomTest, RoomChangeTakesEffectAfterTheDrawAndTheNewRoomUpdatesNextFrame) {
    kind_hooks[1]["step"] = [](rt::World& w, Probe&) {
        if (w.frame() == 1) w.goto_room("rm_second");
    };
    kind_hooks[3]["create"] = [](rt::World& w, Probe&) { EXPECT_EQ(w.room_name(), "rm_second"); };
    world.start();

    step();
    // Steps run in creation order, but drawing goes from the higher depth to the lower, so k2 at
    // depth 5 precedes k1 at 0. The k3 creation still counts as frame 1.
    EXPECT_EQ(logged(1), (Log{"k1.step", "k2.step", "k2.draw", "k1.draw", "k3.create"}));
    EXPECT_EQ(world.room_name(), "rm_second");
    EXPECT_EQ(world.count(1), 0);
    EXPECT_EQ(world.count(3), 1);
    EXPECT_EQ(world.view().x, 540);  // the room's view position
    EXPECT_EQ(world.view().y, 10);
    step();
    EXPECT_EQ(logged(2), (Log{"k3.step", "k3.draw"}));
}

TEST_F(RoomTest, PersistentInstancesLiveOnIntoTheNextRoom) {
    kind_hooks[1]["create"] = [](rt::World&, Probe& p) { p.persistent = true; };
    world.start();
    rt::Instance* keeper = world.first(1);
    keeper->x = 42;
    world.goto_next_room();
    step();
    EXPECT_EQ(world.room_name(), "rm_second");
    EXPECT_EQ(world.first(1), keeper);
    EXPECT_EQ(keeper->x, 42);
    EXPECT_EQ(world.count(2), 0);
    EXPECT_EQ(logged(1, {"create"}), (Log{"k3.create"}));  // no second creation
    step();
    EXPECT_EQ(logged(2, {"step"}), (Log{"k1.step", "k3.step"}));
}

TEST_F(RoomTest, RestartCreatesTheRoomsInstancesAnew) {
    world.start();
    rt::Instance* old = world.first(1);
    // The id is copied now because the restart destroys this instance, after which old must not be
    // read.
    const rt::InstanceId old_id = old->id;
    old->x = 999;
    world.restart_room();
    EXPECT_EQ(world.first(1), old);  // not before the end of the frame
    step();
    EXPECT_EQ(world.room_name(), "rm_first");
    ASSERT_EQ(world.count(1), 1);
    EXPECT_EQ(world.first(1)->x, 100);
    EXPECT_GT(world.first(1)->id, old_id);
}

TEST_F(RoomTest, EndGameTakesEffectAtTheEndOfTheFrame) {
    world.start();
    // The probe already exists, so its own hooks are changed; an entry in kind_hooks would no
    // longer reach it.
    static_cast<Probe*>(world.first(1))->hooks["step"] = [](rt::World& w, Probe&) { w.end_game(); };
    step();
    EXPECT_TRUE(world.game_ended());
    EXPECT_EQ(logged(1, {"draw"}).size(), 2u);  // the frame was finished
    step();
    EXPECT_EQ(world.frame(), 1);  // nothing runs after the end
    EXPECT_TRUE(logged(2).empty());
}

TEST_F(RoomTest, UnknownRoomAndNextAfterTheLastLeaveTheRoomAsItIs) {
    world.start();
    world.goto_room("rm_missing");
    step();
    EXPECT_EQ(world.room_name(), "rm_first");
    world.goto_room("rm_third");
    step();
    // rm_third is the last room, so there is no next one and the request changes nothing.
    world.goto_next_room();
    step();
    EXPECT_EQ(world.room_name(), "rm_third");
    EXPECT_EQ(world.room_index_of("rm_second"), 1);
    EXPECT_EQ(world.room_index_of("rm_missing"), -1);
}

TEST_F(RoomTest, ARoomChangeAskedForInACreationEventWaitsForTheNextFrameEnd) {
    // This hook runs while the change to rm_second is being carried out. Its request must stay
    // pending for one more step, otherwise the first step would already end in rm_third.
    kind_hooks[3]["create"] = [](rt::World& w, Probe&) { w.goto_next_room(); };
    world.start();
    world.goto_room("rm_second");
    step();
    EXPECT_EQ(world.room_name(), "rm_second");
    step();
    EXPECT_EQ(world.room_name(), "rm_third");
}

}  // namespace
}  // namespace rt_test
