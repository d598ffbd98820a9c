// The frame path's kept state: a script cursor reads what at() and
// space_state() say, frame by frame, after jumps and after the script
// changes; the draw order kept between frames follows depth changes and new
// instances; freeing a few or many destroyed instances keeps every list right.
#include "probe.h"

namespace rt_test {
namespace {

rt::InputScript sample_script() {
    rt::InputScript s;
    s.down(2, 10, 20).move(3, 11, 21).move(3, 12, 22).up(5, 13, 23);
    s.space(4, true).space(9, false).down(9, 1, 2).space(12, true);
    return s;
}

void expect_same(const rt::FrameInput& got, const rt::FrameInput& want, long frame) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(got.touch.size(), want.touch.size());
    for (std::size_t n = 0; n < got.touch.size(); ++n) {
        EXPECT_EQ(got.touch[n].type, want.touch[n].type);
        EXPECT_EQ(got.touch[n].raw_x, want.touch[n].raw_x);
        EXPECT_EQ(got.touch[n].raw_y, want.touch[n].raw_y);
    }
    EXPECT_EQ(got.space_held, want.space_held);
}

TEST(ScriptCursor, ReadsEveryFrameAsTheScriptSaysIt) {
    const rt::InputScript s = sample_script();
    const rt::DeviceViewport vp{10, 20, 540, 960};
    rt::InputScript::Cursor cursor;
    rt::FrameInput in;
    for (long f = 1; f <= 15; ++f) {
        cursor.read(s, f, vp, in);
        expect_same(in, s.at(f, vp), f);
        EXPECT_EQ(cursor.space(), s.space_state(f)) << f;
    }
}

TEST(ScriptCursor, SeeksAfterAJumpAndAfterTheScriptChanges) {
    rt::InputScript s = sample_script();
    const rt::DeviceViewport vp;
    rt::InputScript::Cursor cursor;
    rt::FrameInput in;
    cursor.read(s, 1, vp, in);
    cursor.read(s, 10, vp, in);  // a jump forward
    expect_same(in, s.at(10, vp), 10);
    EXPECT_EQ(cursor.space(), std::optional<bool>(false));
    cursor.read(s, 3, vp, in);  // and back
    expect_same(in, s.at(3, vp), 3);
    EXPECT_EQ(cursor.space(), std::nullopt);
    s.space(3, true).down(4, 7, 7);  // changed where the cursor stands
    cursor.read(s, 4, vp, in);
    expect_same(in, s.at(4, vp), 4);
    ASSERT_EQ(in.touch.size(), 1u);
    EXPECT_TRUE(in.space_held);
    const rt::InputScript copy = s;  // another script with the same events
    cursor.read(copy, 5, vp, in);
    expect_same(in, s.at(5, vp), 5);
}

TEST(ScriptCursor, DriverKeepsTheSpaceKeyAcrossScripts) {
    rt::World world;
    world.add_room(rt::RoomDef{"empty", {}, rt::kBlack, 0, 0});
    world.start();
    rt::HeadlessDriver driver(world);
    rt::InputScript held;
    held.space(1, true);
    driver.run(3, held);
    EXPECT_TRUE(world.space_held());
    driver.run_frame();  // a script that says nothing leaves the key held
    EXPECT_TRUE(world.space_held());
    rt::InputScript released;
    released.space(5, false);
    driver.run_frame(released);
    EXPECT_FALSE(world.space_held());
}

class KeptFrameStateTest : public WorldTest {
protected:
    std::vector<std::string> drawn(long frame) { return logged(frame, {"draw"}); }
};

TEST_F(KeptFrameStateTest, DrawOrderFollowsDepthChangesAndNewInstances) {
    Probe* a = make(1, 0, 0, "a", 5);
    make(1, 0, 0, "b", 0);
    Probe* c = make(1, 0, 0, "c", -5);
    step();
    EXPECT_EQ(drawn(1), (Log{"a.draw", "b.draw", "c.draw"}));
    c->depth = 10;
    a->depth = 0;
    make(1, 0, 0, "d", 0);  // newest of depth 0: after a and b, which go by age
    step();
    EXPECT_EQ(drawn(2), (Log{"c.draw", "a.draw", "b.draw", "d.draw"}));
    world.destroy(*a);
    step();
    EXPECT_EQ(drawn(3), (Log{"c.draw", "b.draw", "d.draw"}));
}

TEST_F(KeptFrameStateTest, FreesAFewOrManyDestroyedInstancesInOrder) {
    std::vector<Probe*> made;
    for (int n = 0; n < 40; ++n) made.push_back(make(1 + n % 3, n, 0, "p" + std::to_string(n), n % 4));
    world.destroy(*made[7]);
    world.destroy(*made[7]);  // twice is once
    world.destroy(*made[20]);
    step();
    EXPECT_EQ(world.all().size(), 38u);
    EXPECT_EQ(world.count(2), 12);
    for (int n = 0; n < 30; ++n)
        if (n != 7 && n != 20) world.destroy(*made[static_cast<std::size_t>(n)]);  // those two are gone
    step();
    std::vector<rt::Instance*> all = world.all();
    ASSERT_EQ(all.size(), 10u);
    for (std::size_t n = 0; n < all.size(); ++n) EXPECT_EQ(all[n], made[30 + n]);
    EXPECT_EQ(world.first(1), made[30]);
    EXPECT_EQ(world.count(1) + world.count(2) + world.count(3), 10);
    EXPECT_EQ(drawn(2).size(), 10u);
}

// Boxes are kept with the instance; a move, a scale or a sprite change must
// show at once in every query.
TEST_F(KeptFrameStateTest, KeptBoxesFollowMovesScalesAndSprites) {
    Probe* p = make(1, 100, 100, "p");
    EXPECT_TRUE(world.instance_position(140, 100, 1));
    p->x = 300;
    EXPECT_FALSE(world.instance_position(140, 100, 1));
    EXPECT_TRUE(world.instance_position(340, 100, 1));
    p->xscale = 0.5;
    EXPECT_FALSE(world.instance_position(340, 100, 1));
    p->xscale = -2;  // mirrored
    EXPECT_TRUE(world.instance_position(220, 100, 1));
    p->sprite = rt::kNoSprite;
    EXPECT_FALSE(world.instance_position(300, 100, 1));
}

TEST_F(KeptFrameStateTest, OverlapQueryOverKindsGoesKindByKindOldestFirst) {
    Probe* self = make(1, 500, 500, "self");
    Probe* b_old = make(3, 520, 500, "b_old");
    Probe* a = make(2, 480, 500, "a");
    make(2, 900, 900, "far");
    Probe* b_new = make(3, 500, 540, "b_new");
    Probe* same_kind = make(1, 510, 510, "same");
    std::vector<rt::Instance*> out{self};
    world.instances_overlapping(*self, world.bounds(*self), 1, 3, out);
    EXPECT_EQ(out, (std::vector<rt::Instance*>{same_kind, a, b_old, b_new}));
}

}  // namespace
}  // namespace rt_test
