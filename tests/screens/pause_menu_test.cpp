/*
 * Checks pausing: the button deactivates the rest of the play room and builds a menu, and a second
 * press removes the menu and wakes everything again. The saved "man" setting links the two halves,
 * since the menu can change it and the resume then puts in place the control that fits, obj_check
 * for 0 or obj_check_area for 1. The button also copies the strikes when pressed, because the
 * controller that counts them sleeps during the pause.
 */
#include <gtest/gtest.h>

#include "core/play_controller.h"
#include "screens/pause_menu.h"
#include "screens/screen_common.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::PauseButton;
using game::PlayController;

struct PlayRoom {
    // `man` is saved before the play room opens, since the room picks its check control by it. The
    // one frame run afterwards puts the first picture into the draw list.
    explicit PlayRoom(double man) {
        s.open("rm_mode");
        s.save_value("settings", "man", man);
        s.open("rm_play", 0);
        s.run(1);
        pc = s.w.first_as<PlayController>(game::obj_spawner);
        pause = s.w.first_as<PauseButton>(game::obj_pause);
    }
    void press_pause() {
        s.press(pause->x, pause->y);
        s.release(pause->x, pause->y);
    }

    ScreensWorld s;
    PlayController* pc = nullptr;
    PauseButton* pause = nullptr;
};

TEST(PauseMenu, APressStopsEverythingElseAndBuildsTheMenu) {
    PlayRoom p(1);
    ASSERT_NE(p.pc, nullptr);
    ASSERT_NE(p.pause, nullptr);
    EXPECT_TRUE(drawn(p.s.w, "Pause"));
    rt::Instance* tile = p.s.w.create(game::letter_kind('Q'), 500, 400, 100);
    p.pc->strike = 2;
    // Runs a frame with the game still awake, so that the tile's height and the clock noted next
    // are those from just before the pause.
    p.s.run(1);
    const double tile_y = tile->y;
    const double time = p.pc->time;

    p.press_pause();
    EXPECT_EQ(p.pause->pause, 1);
    EXPECT_EQ(p.pause->frame, 1);
    EXPECT_EQ(p.pause->strike, 2);
    EXPECT_FALSE(p.pc->active());
    EXPECT_FALSE(tile->active());
    EXPECT_FALSE(p.s.w.exists(game::obj_count11));
    EXPECT_FALSE(p.s.w.exists(game::obj_flower));

    const rt::KindId column[] = {game::obj_check_toggle, game::obj_music, game::obj_sfx,
                                 game::obj_rese,         game::obj_menu,  game::obj_exit};
    for (int k = 1; k <= 6; ++k) {
        rt::Instance* c = only<rt::Instance>(p.s.w, column[k - 1]);
        ASSERT_NE(c, nullptr) << k;
        EXPECT_EQ(c->x, 540);
        // The six entries divide the stretch from 107 to 1814 into seven equal steps of 1707 / 7,
        // about 243.86. The first stands near 350.86 and the last near 1570.14.
        EXPECT_NEAR(c->y, 107 + k * (243 + 6.0 / 7), 1e-9);
        EXPECT_EQ(c->depth, 0);
    }
    rt::Instance* backdrop = only<rt::Instance>(p.s.w, game::obj_pause_screen);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->depth, 101);

    // Two seconds at 60 frames each, long enough for a tile or clock that still ran to show a
    // difference.
    p.s.run(120);
    EXPECT_EQ(tile->y, tile_y);
    EXPECT_EQ(p.pc->time, time);
    EXPECT_EQ(static_cast<int>(p.s.w.all_of(game::obj_rain_drop).size()), 0) << "deactivated drops are not counted";
    EXPECT_TRUE(drawn(p.s.w, "Resume"));
    for (const rt::TextCmd& t : drawn_texts(p.s.w)) {
        EXPECT_EQ(t.text.rfind("Score: ", 0), std::string::npos) << t.text;
        EXPECT_EQ(t.text.rfind("Best: ", 0), std::string::npos) << t.text;
    }
}

TEST(PauseMenu, TheBackdropIsOpaqueInTheFifthFrame) {
    PlayRoom p(1);
    p.s.press(p.pause->x, p.pause->y);  // frame 1: the backdrop's first step follows the press
    rt::Instance* backdrop = p.s.w.first(game::obj_pause_screen);
    EXPECT_NEAR(backdrop->alpha, 0.2, 1e-9);
    // The alpha grows by 0.2 a frame: 0.2 after the press, 0.8 after these three, and 1 after the
    // next.
    p.s.run(3);
    EXPECT_LT(backdrop->alpha, 1);
    p.s.run(1);
    EXPECT_EQ(backdrop->alpha, 1);
}

struct ResumeCase {
    double man;
    bool check_button, check_area;
};

class PauseResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(PauseResume, ResumeWakesEverythingAndSettlesTheCheckControl) {
    const ResumeCase& c = GetParam();
    // Starting in the opposite mode forces the resume to swap the controls; in the same mode the
    // old one would satisfy the checks by itself.
    PlayRoom p(c.man == 0 ? 1 : 0);  // the game started in the other mode
    rt::Instance* tile = p.s.w.create(game::letter_kind('Q'), 500, 400, 100);
    p.press_pause();
    p.s.save_value("settings", "man", c.man);  // as the menu's CHECK toggle would
    p.s.press(p.pause->x, p.pause->y);

    EXPECT_EQ(p.pause->pause, 0);
    EXPECT_EQ(p.pause->frame, 0);
    EXPECT_TRUE(p.pc->active());
    EXPECT_TRUE(tile->active());
    for (rt::KindId k : {game::obj_check_toggle, game::obj_music, game::obj_sfx, game::obj_rese,
                         game::obj_menu, game::obj_exit, game::obj_pause_screen})
        EXPECT_FALSE(p.s.w.exists(k)) << k;
    // The room's own control of that mode wakes too; the new one stands on it.
    EXPECT_EQ(p.s.w.exists(game::obj_check), c.check_button);
    EXPECT_EQ(p.s.w.exists(game::obj_check_area), c.check_area);
    // There may be more than one, so each of them is checked for standing at the same place.
    for (rt::Instance* b : p.s.w.all_of(game::obj_check)) {
        EXPECT_EQ(b->x, 990);
        EXPECT_EQ(b->y, 1703);
    }
    for (rt::Instance* a : p.s.w.all_of(game::obj_check_area)) {
        EXPECT_EQ(a->x, 540);
        EXPECT_EQ(a->y, 1543);
    }
    // The press came before this frame's mode step, which ran the one check.
    EXPECT_EQ(p.pc->check, 0);
    EXPECT_TRUE(drawn(p.s.w, "Pause"));
}

INSTANTIATE_TEST_SUITE_P(CheckModes, PauseResume,
                         ::testing::Values(ResumeCase{0, true, false}, ResumeCase{1, false, true}));

TEST(PauseMenu, AResumeInAutomaticModeRaisesTheCheckFlagForOneStep) {
    for (double man : {0.0, 1.0}) {
        PlayRoom p(man);
        p.press_pause();
        // The direct call skips the frame, and with it the controller's step that would use up the
        // flag at once. Only so can the raised flag be seen.
        p.pause->on_press(p.s.w);  // the resume between frames: the flag waits for the next step
        // Automatic mode, man = 1, asks for one check on resume; with the button, man = 0, the
        // flag stays down.
        EXPECT_EQ(p.pc->check, man == 1 ? 1 : 0) << man;
        p.s.run(1);
        EXPECT_EQ(p.pc->check, 0) << man;
    }
}

TEST(PauseMenu, TheMusicToggleOfTheMenuStartsTheLevelOfTheCopiedStrikes) {
    PlayRoom p(1);
    // Music is stored as off and all voices are stopped, so the toggle switches it on and the
    // single voice found below is the one it started.
    p.s.save_value("settings", "music", 0);
    p.s.w.sound().stop_all();
    // Set before the pause, as the button takes its copy of the strikes when pressed; two strikes
    // lead to Song_2.
    p.pc->strike = 2;
    p.press_pause();
    rt::Instance* music = p.s.w.first(game::obj_music);
    p.s.press(music->x, music->y);
    p.s.release(music->x, music->y);
    ASSERT_EQ(p.s.w.sound().voices().size(), 1u);
    EXPECT_EQ(p.s.w.sound().voices()[0].sound, "Song_2");
}

TEST(PauseMenu, AGameOverDeactivatesThePauseButton) {
    PlayRoom p(1);
    p.pc->strike = 4;
    // One step with four strikes opens the game over screen and puts the button to sleep.
    p.s.run(1);
    EXPECT_TRUE(p.s.w.exists(game::obj_lose_screen));
    EXPECT_FALSE(p.pause->active());
    p.s.run(1);
    EXPECT_FALSE(drawn(p.s.w, "Pause"));
    // A sleeping button is neither drawn nor open to presses, so no pause menu can appear over the
    // game over screen.
    p.s.press(100, 1880);
    EXPECT_FALSE(p.s.w.exists(game::obj_pause_screen));
}

}  // namespace
