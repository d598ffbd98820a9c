/*
 * Drives the settings controls by simulated presses and releases and checks what follows: the
 * saved value, the playing loops, the drawn text and the current room. Each case gets a new
 * ScreensWorld, so no setting or sound carries over. Toggles read their setting when they are
 * created, so a test saves values first, creates or finds the control next and taps it last. A
 * press and a release each take one frame, which the tests that count frames rely on.
 */
#include <gtest/gtest.h>

#include "screens/pause_menu.h"
#include "screens/screen_common.h"
#include "screens/settings_buttons.h"
#include "screens/settings_toggles.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;

size_t voice_count(rt::World& w) { return w.sound().voices().size(); }

// A room to create controls in: the settings room, or elsewhere with a pause
// button holding the copied strike count.
void open_for_toggles(ScreensWorld& s, bool settings_room, double copied_strikes) {
    s.open(settings_room ? "rm_settings" : "rm_mode");
    // Removes the controls the room made for itself, so a test meets just the ones it creates. In
    // the settings room no pause button is added and copied_strikes has no effect.
    s.clear_room();
    if (!settings_room) {
        auto* pause = s.w.create_as<game::PauseButton>(game::obj_pause, 100, 1880, 0);
        pause->strike = copied_strikes;
    }
}

// The toggles act on the release, so a press alone would leave the setting as it was.
void release_on(ScreensWorld& s, rt::Instance* control) {
    s.press(control->x, control->y);
    s.release(control->x, control->y);
}

// strikes reaches the world through the pause button, so it counts only where settings_room is
// false.
struct StartCase {
    bool settings_room;
    double strikes;
    const char* music_loop;  // nullptr: none
    const char* rain_loop;
};

class ToggleSwitchedOn : public ::testing::TestWithParam<StartCase> {};

// With nothing to resume, switching on starts the loop of the current level.
TEST_P(ToggleSwitchedOn, StartsTheLoopOfTheLevel) {
    const StartCase& c = GetParam();
    // Music and sfx follow the same steps and differ in setting key, control and expected loop.
    for (bool music : {true, false}) {
        ScreensWorld s;
        open_for_toggles(s, c.settings_room, c.strikes);
        // Saved before the toggle exists, so that it starts switched off, as the frame check below
        // confirms.
        s.save_value("settings", music ? "music" : "sfx", 0);
        rt::Instance* toggle = s.w.create(music ? game::obj_music : game::obj_sfx, 540, 600, 0);
        EXPECT_EQ(toggle->frame, 0);
        release_on(s, toggle);
        const char* expected = music ? c.music_loop : c.rain_loop;
        if (expected) {
            ASSERT_EQ(voice_count(s.w), 1u);
            EXPECT_EQ(s.w.sound().voices()[0].sound, expected);
            EXPECT_TRUE(s.w.sound().voices()[0].loop);
            EXPECT_EQ(s.w.sound().voices()[0].priority, 10);
        } else {
            EXPECT_EQ(voice_count(s.w), 0u);
        }
        // Holds for four strikes too: the setting is switched on although no loop starts.
        EXPECT_EQ(s.saved("settings", music ? "music" : "sfx"), 1);
        EXPECT_EQ(toggle->frame, 1);
    }
}

// Songs follow the strike count, while rain stays one behind and not below Rain_0: two strikes
// give Song_2 and Rain_1. Four strikes give no loop at all. The first row passes 3 strikes but
// expects the loops of level 0, because the settings room has no pause button to read.
INSTANTIATE_TEST_SUITE_P(ByRoomAndStrikes, ToggleSwitchedOn,
                         ::testing::Values(StartCase{true, 3, "Song_0", "Rain_0"},
                                           StartCase{false, 0, "Song_0", "Rain_0"},
                                           StartCase{false, 1, "Song_1", "Rain_0"},
                                           StartCase{false, 2, "Song_2", "Rain_1"},
                                           StartCase{false, 3, "Song_3", "Rain_2"},
                                           StartCase{false, 4, nullptr, nullptr}));

TEST(Toggles, OffPausesEveryLoopOfTheChannelAndOnResumesThemWithoutASecondLoop) {
    for (bool music : {true, false}) {
        ScreensWorld s;
        open_for_toggles(s, false, 1);
        const char* const* loops = music ? game::kSongs : game::kRains;
        // The lengths of kSongs and kRains, which are plain pointers here and carry no size.
        const int count = music ? 4 : 3;
        for (int n = 0; n < count; ++n) s.w.sound().play(loops[n], 10, true);
        // Must keep playing throughout, which shows that a toggle pauses its own channel and not
        // all sound.
        s.w.sound().play(music ? "Rain_0" : "Song_0", 10, true);  // the other channel
        rt::Instance* toggle = s.w.create(music ? game::obj_music : game::obj_sfx, 540, 600, 0);
        EXPECT_EQ(toggle->frame, 1) << "missing setting reads 1";

        release_on(s, toggle);
        for (int n = 0; n < count; ++n) EXPECT_TRUE(s.w.sound().is_paused(loops[n])) << loops[n];
        EXPECT_FALSE(s.w.sound().is_paused(music ? "Rain_0" : "Song_0"));
        EXPECT_EQ(s.saved("settings", music ? "music" : "sfx"), 0);
        EXPECT_EQ(toggle->frame, 0);

        release_on(s, toggle);
        for (int n = 0; n < count; ++n) EXPECT_FALSE(s.w.sound().is_paused(loops[n])) << loops[n];
        // For music that is four songs and one rain, five voices. A toggle that started the
        // level's loop as well as resuming would make it six.
        EXPECT_EQ(voice_count(s.w), static_cast<size_t>(count + 1)) << "no second loop";
        EXPECT_EQ(s.saved("settings", music ? "music" : "sfx"), 1);
    }
}

TEST(Toggles, TheCheckAndMusicTogglesHideTheirSpritesInThePlayRoomOnly) {
    ScreensWorld s;
    s.open("rm_play");
    // All three are created the same way, but sfx keeps alpha 1 in the play room.
    for (rt::KindId k : {game::obj_check_toggle, game::obj_music, game::obj_sfx}) {
        const rt::Instance* t = s.w.create(k, 540, 600, 0);
        EXPECT_EQ(t->alpha, k == game::obj_sfx ? 1 : 0) << k;
    }
    // Here the room builds its own toggles, so they are looked up instead of created.
    s.open("rm_settings");
    for (rt::KindId k : {game::obj_check_toggle, game::obj_music, game::obj_sfx})
        EXPECT_EQ(s.w.first(k)->alpha, 1) << k;
}

TEST(Toggles, LabelsEndWhereTheValuesBegin) {
    ScreensWorld s;
    open_for_toggles(s, true, 0);
    // The two values differ from each other so that both wordings are covered: man = 1 shows AUTO
    // and sfx = 0 shows OFF.
    s.save_value("settings", "man", 1);
    s.save_value("settings", "sfx", 0);
    s.w.create(game::obj_check_toggle, 540, 350, 0);
    s.w.create(game::obj_music, 540, 594, 0);
    s.w.create(game::obj_sfx, 540, 838, 0);
    s.run(1);
    struct Expect {
        const char* text;
        rt::HAlign align;
        double y;
    };
    // Label and value share x = 540: the label is right-aligned and ends there, the value
    // left-aligned and starts there, with its leading space as the gap.
    for (const Expect& e : {Expect{"CHECK:", rt::HAlign::right, 350}, Expect{" AUTO", rt::HAlign::left, 350},
                            Expect{"MUSIC:", rt::HAlign::right, 594}, Expect{" ON", rt::HAlign::left, 594},
                            Expect{"SFX:", rt::HAlign::right, 838}, Expect{" OFF", rt::HAlign::left, 838}}) {
        const auto t = find_text(s.w, e.text);
        ASSERT_TRUE(t.has_value()) << e.text;
        EXPECT_EQ(t->x, 540) << e.text;
        EXPECT_EQ(t->y, e.y) << e.text;
        EXPECT_EQ(t->halign, e.align) << e.text;
        EXPECT_EQ(t->valign, rt::VAlign::middle) << e.text;
        EXPECT_EQ(t->color, rt::kWhite) << e.text;
    }
}

TEST(CheckToggle, ReleaseFlipsTheModeAndExplainsItFor300FramesFadingOverTheLast30) {
    ScreensWorld s;
    open_for_toggles(s, true, 0);
    auto* t = s.w.create(game::obj_check_toggle, 540, 350, 0);
    EXPECT_EQ(t->frame, 1) << "start-up wrote man = 1";
    release_on(s, t);
    EXPECT_EQ(s.saved("settings", "man"), 0);
    EXPECT_EQ(t->frame, 0);
    const std::string manual = "WORDS WILL NEED TO BE CHECKED FOR MANUALLY";
    const auto line = find_text(s.w, manual);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->color, rt::kRed);
    EXPECT_EQ(line->y, 400);
    EXPECT_EQ(line->halign, rt::HAlign::center);
    EXPECT_EQ(line->font, s.g->fnt_pause_small);
    EXPECT_EQ(line->alpha, 1);
    // The release used the first of the 300 frames, so 299 - 268 = 31 are left and the text is
    // still opaque. Below 30 the alpha is the frames left divided by 30.
    s.run(268);  // fade 31 left
    ASSERT_TRUE(drawn(s.w, manual));
    EXPECT_EQ(find_text(s.w, manual)->alpha, 1);
    s.run(2);  // fade 29
    EXPECT_NEAR(find_text(s.w, manual)->alpha, 29.0 / 30, 1e-9);
    s.run(28);  // fade 1
    EXPECT_NEAR(find_text(s.w, manual)->alpha, 1.0 / 30, 1e-9);
    // The 300th frame: 1 + 268 + 2 + 28 + 1. The text is no longer drawn, not merely transparent.
    s.run(1);
    EXPECT_FALSE(drawn(s.w, manual));

    s.press(t->x, t->y);
    s.release(t->x, t->y);
    EXPECT_EQ(s.saved("settings", "man"), 1);
    EXPECT_TRUE(drawn(s.w, "WORDS WILL BE CHECKED FOR AUTOMATICALLY"));
}

TEST(CheckToggle, AMissingModeReadsManualAtCreationAndAutomaticAtTheRelease) {
    ScreensWorld s;
    open_for_toggles(s, true, 0);
    {
        // The scope ends this use of the save before the toggle is created and reads the missing
        // key.
        game::SaveFile save(s.w);
        save.section_delete("settings");
    }
    auto* t = s.w.create(game::obj_check_toggle, 540, 350, 0);
    EXPECT_EQ(t->frame, 0);
    release_on(s, t);
    // The release takes the missing mode as 1 and flips it to 0. Had it used the 0 shown at
    // creation, it would have saved 1.
    EXPECT_EQ(s.saved("settings", "man"), 0);
    EXPECT_EQ(t->frame, 0);
}

TEST(SettingsScreen, BuildsItsColumnOnTheInnerBoundariesOfSevenSlots) {
    ScreensWorld s;
    s.open("rm_settings");
    s.run(1);
    const rt::KindId column[] = {game::obj_check_toggle, game::obj_music, game::obj_sfx,
                                 game::obj_setting_play, game::obj_menu,  game::obj_exit};
    // The slots divide 107 to 1814 into seven parts of 1707 / 7, about 243.86, and the controls
    // stand on the six boundaries between them. The first is at 107 + 1707 / 7 = 350 6/7, the last
    // at 107 + 6 * 1707 / 7 = 1570 1/7.
    const double ys[] = {350 + 6.0 / 7, 594 + 5.0 / 7, 838 + 4.0 / 7, 1082 + 3.0 / 7, 1326 + 2.0 / 7, 1570 + 1.0 / 7};
    for (int k = 0; k < 6; ++k) {
        rt::Instance* c = only<rt::Instance>(s.w, column[k]);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->x, 540);
        EXPECT_NEAR(c->y, ys[k], 1e-9);
    }
    for (const char* label : {"PLAY", "MENU", "EXIT"}) {
        const auto t = find_text(s.w, label);
        ASSERT_TRUE(t.has_value()) << label;
        EXPECT_EQ(t->halign, rt::HAlign::center);
        EXPECT_EQ(t->valign, rt::VAlign::middle);
    }
}

TEST(Buttons, MenuLeavesForTheTitleOnTheRelease) {
    ScreensWorld s;
    s.open("rm_settings");
    rt::Instance* menu = s.w.first(game::obj_menu);
    s.press(menu->x, menu->y);
    // Still in the settings room after the press, so it is the release that leaves.
    EXPECT_EQ(s.w.room_name(), "rm_settings");
    s.release(menu->x, menu->y);
    EXPECT_EQ(s.w.room_name(), "rm_main");
}

TEST(Buttons, ResetClearsTheCounterOnlyAbove1000AndRestartsTheRoom) {
    // 1000 itself is kept and 1001 is cleared, which pins the limit from both sides.
    for (double total : {0.0, 1000.0, 1001.0}) {
        ScreensWorld s;
        s.open("rm_settings");
        s.save_value("ads", "total", total);
        rt::Instance* reset = s.w.create(game::obj_rese, 540, 1100, 0);
        // The id is copied before the press, because the restart replaces the builder. The room
        // name stays the same, so a new id is the sign that the room was built again.
        const rt::InstanceId builder = s.w.first(game::obj_setting_screen)->id;
        // Reset acts on the press and the restart removes it, so reset must not be used after this
        // line.
        s.press(reset->x, reset->y);
        EXPECT_EQ(s.saved("ads", "total"), total > 1000 ? 0 : total) << total;
        EXPECT_EQ(s.w.room_name(), "rm_settings");
        EXPECT_NE(s.w.first(game::obj_setting_screen)->id, builder) << "the room started again";
        EXPECT_FALSE(s.w.exists(game::obj_rese));
    }
}

TEST(Buttons, ExitNeedsASecondPressWithin180Frames) {
    ScreensWorld s;
    s.open("rm_settings");
    auto* exit = s.w.first_as<game::ExitButton>(game::obj_exit);
    const std::string confirm = "TAP EXIT AGAIN TO EXIT GAME";
    EXPECT_FALSE(drawn(s.w, confirm));
    s.press(exit->x, exit->y);
    s.release(exit->x, exit->y);
    // The release that belongs to the first press does not count as the second tap.
    EXPECT_FALSE(s.w.game_ended());
    const auto line = find_text(s.w, confirm);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->color, rt::kRed);
    EXPECT_EQ(line->y, exit->y + 100);
    EXPECT_EQ(line->font, s.g->fnt_test);

    // The press and the release took one frame each, so 2 + 178 = 180.
    s.run(178);  // 180 frames since the arming press: unarmed again
    EXPECT_FALSE(drawn(s.w, confirm));
    s.press(exit->x, exit->y);  // a late second press only arms again
    EXPECT_FALSE(s.w.game_ended());
    EXPECT_TRUE(drawn(s.w, confirm));
    s.release(exit->x, exit->y);
    s.run(100);
    // Only 102 frames after the arming press, so this one ends the game, without waiting for a
    // release.
    s.press(exit->x, exit->y);
    EXPECT_TRUE(s.w.game_ended());
}

TEST(Buttons, SettingsPlayOpensTheTutorialOnTheFirstRunElseAGame) {
    struct Case {
        double first, total;
        const char* room;
        double first_after, total_after;
    };
    // The first run goes to the tutorial, clears first and keeps a total of 5000. Later runs go to
    // the play room and clear a total above 1000: 1000 stays, 1001 becomes 0.
    for (const Case& c : {Case{1, 5000, "rm_tutorial", 0, 5000}, Case{0, 1000, "rm_play", 0, 1000},
                          Case{0, 1001, "rm_play", 0, 0}}) {
        ScreensWorld s;
        s.open("rm_mode");
        // Saved while another room is open, so the settings room and its controls are created with
        // these values in place.
        s.save_value("settings", "first", c.first);
        s.save_value("ads", "total", c.total);
        s.open("rm_settings");
        rt::Instance* play = s.w.first(game::obj_setting_play);
        s.g->mode = 0;
        s.press(play->x, play->y);
        EXPECT_EQ(s.w.room_name(), c.room);
        EXPECT_EQ(s.saved("settings", "first"), c.first_after);
        EXPECT_EQ(s.saved("ads", "total"), c.total_after);
        EXPECT_EQ(s.g->mode, 0);
    }
}

}  // namespace
