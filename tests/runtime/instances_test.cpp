// Instances: deactivation, the first-instance rule, counts and queries at the
// sprite's bounds at the current scale.
#include "probe.h"

namespace rt_test {
namespace {

class DeactivationTest : public WorldTest {};

TEST_F(DeactivationTest, DeactivatedInstanceGetsNoEventsDrawOrTouchAndKeepsItsFields) {
    Probe* tile = make(1, 500, 500, "tile");
    Probe* other = make(2, 500, 500, "other");
    // Lets "other" collide with kind 1. Without it the missing collision event in the log would
    // prove nothing.
    other->collides_with = {1};
    tile->flag = 7;
    tile->hspeed = 3;
    world.deactivate_kind(1);

    // Down, up and the space key in one frame give each of the listed events a chance to fire. The
    // drag time is zero, so the touch ends in a drag_end and not in a tap.
    step({down(500, 500), up(500, 500)}, true);

    EXPECT_EQ(logged(1, {"press", "release", "release_anywhere", "drag_end", "drag_end_anywhere",
                         "space", "step", "collision", "draw"}),
              (Log{"other.press", "other.drag_end", "other.drag_end_anywhere", "other.release",
                   "other.release_anywhere", "other.space", "other.step", "other.draw"}));
    EXPECT_EQ(tile->x, 500);  // not moved either
    EXPECT_EQ(tile->flag, 7);
    EXPECT_FALSE(tile->active());
    // The queries pass over inactive instances as if they were gone, even the last one, which
    // names the tile itself.
    EXPECT_EQ(world.count(1), 0);
    EXPECT_EQ(world.first(1), nullptr);
    EXPECT_EQ(world.instance_position(500, 500, 1), nullptr);
    EXPECT_EQ(world.instance_nearest(500, 500, 1), nullptr);
    EXPECT_FALSE(world.place_meeting(*other, 500, 500, 1));
    EXPECT_FALSE(world.place_meeting(*other, 500, 500, *tile));
    // The one command is the drawing of "other".
    EXPECT_EQ(world.draw_list().commands().size(), 1u);

    world.activate_all();
    EXPECT_TRUE(tile->active());
    EXPECT_EQ(world.first(1), tile);
    EXPECT_EQ(tile->flag, 7);
    step();
    // The tile is back in its old place ahead of "other": deactivation does not cost it its order.
    EXPECT_EQ(logged(2, {"step"}), (Log{"tile.step", "other.step"}));
    // One step at hspeed 3. Had the tile moved while it was inactive, x would be 506.
    EXPECT_EQ(tile->x, 503);
}

// The pause button, older than the tiles under it, deactivates everything
// else in its press: the tiles under the same press get no press.
TEST_F(DeactivationTest, TakesEffectAtOnceInsideTheEventThatAsksForIt) {
    Probe* pause = make(1, 500, 500, "pause");
    Probe* tile = make(2, 500, 500, "tile");
    Probe* later = make(3, 0, 0, "later");
    // The hook runs in the middle of handing out the press, so the counts in it show that the
    // change does not wait for the end of the frame.
    pause->hooks["press"] = [](rt::World& w, Probe& p) {
        w.deactivate_all_except(p);
        EXPECT_EQ(w.count(2), 0);
        EXPECT_EQ(w.count(1), 1);
    };
    step({down(500, 500)});
    EXPECT_EQ(logged(1, {"press", "drag_start", "step", "draw"}),
              (Log{"pause.press", "pause.drag_start", "pause.step", "pause.draw"}));
    EXPECT_FALSE(tile->active());
    EXPECT_FALSE(later->active());

    // Reactivated within an update, the later instances get that update.
    pause->hooks["step"] = [](rt::World& w, Probe&) { w.activate_all(); };
    step({up(500, 500)});
    EXPECT_EQ(logged(2, {"step"}), (Log{"pause.step", "tile.step", "later.step"}));
}

// Deactivation marks the instances that exist at the time, not their kind: a later one of kind 2
// starts active.
TEST_F(DeactivationTest, InstancesCreatedAfterADeactivationAreActive) {
    Probe* keep = make(1, 0, 0, "keep");
    Probe* old = make(2, 0, 0, "old");
    world.deactivate_all_except(*keep);
    Probe* fresh = make(2, 0, 0, "fresh");
    EXPECT_TRUE(keep->active());
    EXPECT_FALSE(old->active());
    EXPECT_TRUE(fresh->active());
    // "old" is the older one but inactive, so first() passes over it.
    EXPECT_EQ(world.first(2), fresh);
}

TEST_F(DeactivationTest, DragEventsSkipTargetsDeactivatedMeanwhile) {
    Probe* tile = make(1, 500, 500, "tile");
    step({down(500, 500)});
    // Between the press and the release the tile is remembered as the target of the drag. It must
    // be checked again before drag_end goes out.
    world.deactivate_kind(1);
    step({up(500, 500)});
    EXPECT_TRUE(logged(2, {"drag_end", "release"}).empty());
    EXPECT_EQ(tile->flag, 0);
}

class FirstInstanceTest : public WorldTest {};

TEST_F(FirstInstanceTest, TheFirstInstanceIsTheOldestActiveOne) {
    Probe* a = make(1, 500, 500, "a");
    Probe* b = make(1, 500, 500, "b");
    Probe* c = make(1, 500, 500, "c");
    make(2, 500, 500, "probe of another kind");
    EXPECT_EQ(world.first(1), a);
    EXPECT_EQ(world.count(1), 3);
    EXPECT_EQ(world.all_of(1), (std::vector<rt::Instance*>{a, b, c}));
    // Every query that picks one of several answers the oldest.
    EXPECT_EQ(world.instance_position(500, 500, 1), a);
    EXPECT_EQ(world.instance_nearest(500, 500, 1), a);
    Probe* probe = make(3, 500, 500, "probe");
    EXPECT_EQ(world.instance_place(*probe, 500, 500, 1), a);
    EXPECT_EQ(world.instances_place(*probe, 500, 500, 1), (std::vector<rt::Instance*>{a, b, c}));

    // No step is needed: the next query already answers with the second oldest.
    world.destroy(*a);  // gone from the queries at once
    EXPECT_EQ(world.first(1), b);
    EXPECT_EQ(world.count(1), 2);
    world.deactivate_kind(1);
    // activate_all() wakes the whole kind again, but the destroyed "a" must not come back with it.
    world.activate_all();
    EXPECT_EQ(world.first(1), b);  // reactivation does not change the age
    step();
    EXPECT_EQ(world.first(1), b);
}

TEST_F(FirstInstanceTest, NearestIsByOriginDistance) {
    make(1, 0, 0, "far");
    // Both 90 and 110 are 10 away from 100, so age decides. "far" is the oldest of all but loses
    // on distance: age only breaks ties.
    Probe* near = make(1, 90, 0, "near");
    make(1, 110, 0, "tie but younger");
    EXPECT_EQ(world.instance_nearest(100, 0, 1), near);
    EXPECT_EQ(world.instance_nearest(100, 0, 4), nullptr);
}

class QueriesTest : public WorldTest {};

// 120x120 tile sprite with its origin in the middle, as the letter tiles use.
TEST_F(QueriesTest, BoundsFollowTheCurrentScale) {
    // The box runs from pixel 0 to 119 inclusive and is 120 wide, so with the origin at 60 it
    // reaches 60 units to each side at scale 1.
    rt::SpriteId tile_sprite = world.sprites().add({"tile", 3, 120, 120, 60, 60, 0, 0, 119, 119, {}});
    Probe* tiny = make(1, 500, 500, "tiny");
    tiny->sprite = tile_sprite;
    // At this scale the 60 units shrink to 0.6, which gives the bounds 499.4 to 500.6 below.
    tiny->xscale = tiny->yscale = 0.01;
    Probe* neighbour = make(2, 580, 500, "neighbour");  // x 520..640
    neighbour->sprite = tile_sprite;

    rt::Rect r = world.bounds(*tiny);
    EXPECT_DOUBLE_EQ(r.left, 499.4);
    EXPECT_DOUBLE_EQ(r.right, 500.6);
    EXPECT_DOUBLE_EQ(r.top, 499.4);
    EXPECT_DOUBLE_EQ(r.bottom, 500.6);
    // A new, tiny tile 80 units from another touches nothing and takes
    // presses only right on its origin.
    EXPECT_FALSE(world.place_meeting(*tiny, tiny->x, tiny->y, 2));
    EXPECT_FALSE(world.place_meeting(*tiny, tiny->x, tiny->y, *neighbour));
    EXPECT_EQ(world.instance_position(500, 500, 1), tiny);
    EXPECT_EQ(world.instance_position(502, 500, 1), nullptr);
    // 525 is inside the neighbour, which starts at 520, and outside the tiny tile. At full scale
    // the tile would reach 560 and take the press too.
    step({down(525, 500)});
    EXPECT_EQ(logged(1, {"press"}), (Log{"neighbour.press"}));

    // The bounds are worked out from the scale at each query, so the change counts without a step:
    // 440 to 560 now overlaps 520 to 640.
    tiny->xscale = tiny->yscale = 1;
    EXPECT_TRUE(world.place_meeting(*tiny, tiny->x, tiny->y, 2));
    EXPECT_EQ(world.instance_place(*tiny, tiny->x, tiny->y, 2), neighbour);
    EXPECT_EQ(world.instance_position(502, 500, 1), tiny);
    // At another position: the box moves with it.
    EXPECT_FALSE(world.place_meeting(*tiny, 300, 500, 2));
}

TEST_F(QueriesTest, AnInstanceWithoutASpriteHasNoBounds) {
    Probe* p = make(1, 500, 500, "p");
    p->sprite = rt::kNoSprite;
    make(2, 500, 500, "q");
    // The bounds are empty, so even "q" at the very same position is not met, and no point hits
    // the instance.
    EXPECT_TRUE(world.bounds(*p).empty());
    EXPECT_FALSE(world.place_meeting(*p, 500, 500, 2));
    EXPECT_EQ(world.instance_position(500, 500, 1), nullptr);
}

TEST_F(QueriesTest, BoxesThatOnlyShareAnEdgeDoNotOverlap) {
    Probe* a = make(1, 0, 0, "a");    // x -50..50
    make(2, 100, 0, "b");             // x 50..150
    EXPECT_FALSE(world.place_meeting(*a, 0, 0, 2));
    // Half a unit to the right, "a" reaches 50.5 and overlaps the box that starts at 50.
    EXPECT_TRUE(world.place_meeting(*a, 0.5, 0, 2));
    // A box holds its left edge but not its right one, so a point on the border of two neighbours
    // belongs to exactly one of them.
    EXPECT_EQ(world.instance_position(50, 0, 2), world.first(2));  // left edge inside
    EXPECT_EQ(world.instance_position(50, 0, 1), nullptr);         // right edge outside
}

TEST_F(QueriesTest, CreatingAnUnknownKindGivesNothing) {
    // The caller gets a null pointer, and no half-made instance is left in the world.
    EXPECT_EQ(world.create(77, 0, 0, 0), nullptr);
    EXPECT_TRUE(world.all().empty());
}

}  // namespace
}  // namespace rt_test
