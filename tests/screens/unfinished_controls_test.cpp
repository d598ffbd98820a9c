/*
 * Creates the slider and save controls by hand, mostly in an empty room, and checks what touching
 * them does. A drag on the spawn slider moves its knob and turns the touch's x into a spawn value,
 * but spawnfactor is written only on release. The continue and warning controls set the save flag
 * and enter rm_play on the press, while the save button raises flags on the play controller.
 */
#include <gtest/gtest.h>

#include "core/play_controller.h"
#include "screens/unfinished_controls.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;

// The value changes by 0.025 a pixel: x 900 gives 1 + 360 * 0.025 = 10, and x 220 gives -1 - 320 *
// 0.025 = -9. Beyond those ends it is clamped, and 540 itself belongs to the negative side.
// Positive values are the factor itself; negative ones give a factor below 1.
TEST(SpawnSlider, ValueByTouchX) {
    struct Case {
        double x, spawn, factor;
    };
    for (Case c : {Case{100, -9, 0.1}, Case{220, -9, 0.1}, Case{540, -1, 0.82}, Case{541, 1.025, 1.025},
                   Case{900, 10, 10}, Case{1000, 10, 10}}) {
        EXPECT_NEAR(game::spawn_slider_value(c.x), c.spawn, 1e-9) << c.x;
        EXPECT_NEAR(game::spawnfactor_of(game::spawn_slider_value(c.x)), c.factor, 1e-9) << c.x;
    }
}

TEST(SpawnSlider, TheKnobFollowsTheDragAndSetsSpawnfactorAtItsEnd) {
    ScreensWorld s;
    s.open_empty();
    s.g->spawnfactor = 1;
    s.w.create(game::obj_slide_spawn, 540, 900, 0);
    auto* knob = s.w.first_as<game::SpawnKnob>(game::obj_mode_x_spawn);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->x, 540);
    EXPECT_EQ(knob->depth, -101);
    EXPECT_EQ(knob->spawn, 1);
    s.press(540, 900);
    s.move(300, 900);
    // The touch strays to y 910 and past the scale's end: the knob follows x all the way and keeps
    // its own y, and only the value is clamped.
    s.move(100, 910);
    EXPECT_EQ(knob->x, 100);
    EXPECT_EQ(knob->y, 900);
    EXPECT_EQ(knob->spawn, -9);
    EXPECT_EQ(knob->frame, 1);
    EXPECT_EQ(s.g->spawnfactor, 1) << "set only at the drag's end";
    s.release(100, 910);
    EXPECT_EQ(knob->frame, 0);
    EXPECT_NEAR(s.g->spawnfactor, 0.1, 1e-9);
    EXPECT_TRUE(drawn(s.w, "-9"));
    EXPECT_TRUE(drawn(s.w, "0.10"));
    EXPECT_TRUE(drawn(s.w, "10.00")) << "1 / 0.1 in floating point is just above 10";
}

TEST(StrikeSlider, ItsKnobOnlyShowsTheDrag) {
    ScreensWorld s;
    s.open_empty();
    s.w.create(game::obj_slide_stike, 540, 1200, 0);
    rt::Instance* knob = s.w.first(game::obj_mode_x_strike);
    ASSERT_NE(knob, nullptr);
    s.press(540, 1200);
    s.move(700, 1200);
    EXPECT_EQ(knob->frame, 1);
    // Unlike the spawn knob, this one changes its frame but stays where it is.
    EXPECT_EQ(knob->x, 540);
    s.release(700, 1200);
    EXPECT_EQ(knob->frame, 0);
}

TEST(SaveControls, ContinueAndWarnPlayStartPlayAndTheContinueButtonNeedsASaveSection) {
    {
        ScreensWorld s;
        s.open_empty();
        // With no save section the button destroys itself as it is created.
        EXPECT_EQ(s.w.create(game::obj_continue, 540, 900, 0)->destroyed(), true);
        {
            game::SaveFile save(s.w, "Save.ini");
            save.write("save", "x", 1);
        }
        rt::Instance* cont = s.w.create(game::obj_continue, 540, 900, 0);
        EXPECT_FALSE(cont->destroyed());
        s.press(540, 900);
        EXPECT_EQ(s.g->save, 1);
        EXPECT_EQ(s.w.room_name(), "rm_play");
    }
    {
        ScreensWorld s;
        s.open_empty();
        s.w.create(game::obj_warn_cont, 540, 900, 0);
        s.press(540, 900);
        EXPECT_EQ(s.g->save, 1);
        EXPECT_EQ(s.w.room_name(), "rm_play");
    }
    {
        ScreensWorld s;
        s.open_empty();
        s.save_value("save", "slot", 3);
        s.w.create(game::obj_warn_play, 540, 900, 0);
        s.press(540, 900);
        EXPECT_EQ(s.g->save, 0);
        EXPECT_FALSE(s.has_saved("save", "slot"));
        EXPECT_TRUE(s.has_saved("settings", "man")) << "only the save section goes";
        EXPECT_EQ(s.w.room_name(), "rm_play");
    }
}

TEST(SaveControls, TheSaveButtonRaisesTheControllersCheckAndSave) {
    ScreensWorld s;
    s.open("rm_play", 0);
    auto* pc = s.w.first_as<game::PlayController>(game::obj_spawner);
    rt::Instance* button = s.w.create(game::obj_save, 540, 700, -50);
    button->on_release(s.w);
    EXPECT_EQ(pc->check, 1);
    EXPECT_EQ(pc->save, 1);

    ScreensWorld empty;
    empty.open_empty();
    empty.w.create(game::obj_save, 540, 700, 0)->on_release(empty.w);  // nothing to act on
    // Getting here is the check: without a controller the release must do nothing.
    SUCCEED();
}

}  // namespace
