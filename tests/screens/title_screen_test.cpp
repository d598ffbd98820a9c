/*
 * Drives the title screen in a ScreensWorld and checks the sounds, scores, saved settings and
 * rooms that result. Stored values are written first and only then is obj_play created or rm_main
 * entered, since those are the moments that act on them. Touches are sent as separate presses and
 * releases, because some controls leave the room on one and some on the other. Each test, and each
 * pass of the looped one, builds its own world and sets up its own voices and saves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/screen_common.h"
#include "screens/title_screen.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::obj_play;

// A count above 1 means a loop was layered over itself, which is_playing alone cannot show.
int voices_of(const rt::World& w, const std::string& sound) {
    const auto& v = const_cast<rt::World&>(w).sound().voices();
    return static_cast<int>(std::count_if(v.begin(), v.end(), [&](const rt::Voice& x) { return x.sound == sound; }));
}
// Gives 0 when no voice plays the sound. Comparing ids before and after tells a loop that went on
// from one that was restarted.
rt::VoiceId voice_id(rt::World& w, const std::string& sound) {
    for (const rt::Voice& v : w.sound().voices())
        if (v.sound == sound) return v.id;
    return 0;
}

struct TitleSoundCase {
    const char* name;
    double setting;            // music / sfx as stored; -1: missing
    std::vector<const char*> playing_before;
    std::vector<const char*> playing_after;
    bool level0_kept;          // the level-0 loop that played goes on
};

class TitleSound : public ::testing::TestWithParam<std::tuple<bool, TitleSoundCase>> {};

// Music and rain follow the same rule with their own loops.
TEST_P(TitleSound, OpeningTheTitleBringsTheChannelBackToItsFirstLevel) {
    const bool music = std::get<0>(GetParam());
    const TitleSoundCase& c = std::get<1>(GetParam());
    const char* const* loops = music ? game::kSongs : game::kRains;
    // Songs have four levels and rains three, so the index is capped at 2. The cap holds for music
    // too, so cases name levels 0 to 2 only.
    auto level = [&](const char* song_name) {
        // Case tables name the music loops; map them to rain for the rain channel.
        for (int n = 0; n < 4; ++n)
            if (std::string(song_name) == game::kSongs[n]) return std::string(loops[std::min(n, 2)]);
        return std::string(song_name);
    };
    ScreensWorld s;
    s.open_empty();
    if (c.setting >= 0) s.save_value("settings", music ? "music" : "sfx", c.setting);
    for (const char* p : c.playing_before) s.w.sound().play(level(p), 10, true);
    // Silenced first, so the gains of 1 checked at the end can only come from creating the play
    // button.
    for (const char* n : game::kSongs) s.w.sound().set_gain(n, 0, 0);
    for (const char* n : game::kRains) s.w.sound().set_gain(n, 0, 0);
    const rt::VoiceId before = voice_id(s.w, loops[0]);

    // No frame runs after this, so the whole change of loops has to happen during creation.
    s.w.create(obj_play, 540, 560, -10);

    const int count = music ? 4 : 3;
    for (int n = 0; n < count; ++n) {
        const std::string loop = loops[n];
        const bool expected = std::any_of(c.playing_after.begin(), c.playing_after.end(),
                                          [&](const char* p) { return level(p) == loop; });
        EXPECT_EQ(s.w.sound().is_playing(loop), expected) << c.name << ": " << loop;
        if (expected) {
            EXPECT_EQ(voices_of(s.w, loop), 1) << c.name << ": " << loop;
        }
    }
    if (c.level0_kept) {
        EXPECT_EQ(voice_id(s.w, loops[0]), before) << c.name;
    } else if (s.w.sound().is_playing(loops[0])) {
        // before is 0 if the loop was silent, or the old voice's id if it was stopped and started
        // again; either way the new id differs.
        EXPECT_NE(voice_id(s.w, loops[0]), before) << c.name << ": a fresh loop";
    } else {
        EXPECT_EQ(before, 0u) << c.name;
    }
    for (const char* n : game::kSongs) EXPECT_EQ(s.w.sound().gain(n), 1) << c.name;
    for (const char* n : game::kRains) EXPECT_EQ(s.w.sound().gain(n), 1) << c.name;
}

// With the channel on, level 0 goes on only when it plays alone; beside higher levels it is
// restarted and they stop. A missing setting counts as on, and 0 leaves the voices as they were.
const TitleSoundCase kTitleSoundCases[] = {
    {"nothing playing", -1, {}, {"Song_0"}, false},
    {"a higher level playing", 1, {"Song_0", "Song_1", "Song_2"}, {"Song_0"}, false},
    {"only a higher level playing", 1, {"Song_2"}, {"Song_0"}, false},
    {"level 0 alone goes on", 1, {"Song_0"}, {"Song_0"}, true},
    {"switched off: nothing started", 0, {}, {}, false},
    {"switched off: nothing stopped", 0, {"Song_0", "Song_2"}, {"Song_0", "Song_2"}, true},
};
INSTANTIATE_TEST_SUITE_P(Channels, TitleSound,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kTitleSoundCases)));

// 120 + 80 + 300 = 500: modes 50 and 51 pin the upper end of the range, and modes without a record
// add nothing.
TEST(TitleScreen, TotalScoreSumsTheBestScoresOfModes0To50) {
    ScreensWorld s;
    s.open_empty();
    s.save_value("records", "0", 120);
    s.save_value("records", "7", 80);
    s.save_value("records", "50", 300);
    s.save_value("records", "51", 9000);
    s.save_value("records", "52", 7000);
    s.g->spawnfactor = 4;
    s.w.create(obj_play, 540, 560, -10);
    EXPECT_EQ(s.g->totalscore, 500);
    EXPECT_EQ(s.g->spawnfactor, 1);
}

// A missing value is neither 1 nor 0: the total line still shows, but the two optional buttons do
// not.
struct FirstRunCase {
    const char* name;
    double first;  // -1: missing
    bool total_line;
    bool optional_buttons;
};

class TitleFirstRun : public ::testing::TestWithParam<FirstRunCase> {};

TEST_P(TitleFirstRun, FirstHidesTheTotalAndTheTutorialAndChallengeButtons) {
    const FirstRunCase& c = GetParam();
    ScreensWorld s;
    s.open("rm_settings");
    if (c.first >= 0) {
        s.save_value("settings", "first", c.first);
    } else {
        // Start-up writes first = 1, so the missing case has to take it away again.
        game::SaveFile save(s.w);
        save.section_delete("settings");
    }
    s.g->mode = 9;
    s.w.goto_room("rm_main");
    // The first frame ends by entering rm_main; the second draws it for the text checks below.
    s.run(2);
    EXPECT_EQ(s.w.room_name(), "rm_main");
    EXPECT_EQ(s.g->mode, 0) << "the challenges button resets the mode even when it removes itself";
    EXPECT_EQ(s.w.exists(game::obj_play), true);
    EXPECT_EQ(s.w.exists(game::obj_settings), true);
    EXPECT_EQ(s.w.exists(game::obj_tutorial_button), c.optional_buttons);
    EXPECT_EQ(s.w.exists(game::obj_challenges_button), c.optional_buttons);
    EXPECT_EQ(drawn(s.w, "Total Score: 0"), c.total_line);
    EXPECT_TRUE(drawn(s.w, "T") && drawn(s.w, "K"));
}

INSTANTIATE_TEST_SUITE_P(Settings, TitleFirstRun,
                         ::testing::Values(FirstRunCase{"first run", 1, false, false},
                                           FirstRunCase{"later runs", 0, true, true},
                                           FirstRunCase{"first missing", -1, true, false}),
                         [](const ::testing::TestParamInfo<FirstRunCase>& p) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so they are built from the value, not from the case's
                             // spaced name.
                             return std::string(p.param.first == 1   ? "FirstRun"
                                                : p.param.first == 0 ? "Later"
                                                                     : "Missing");
                         });

TEST(TitleScreen, PlayButtonSendsTheFirstRunToTheTutorialAndLaterOnesToTheModeList) {
    ScreensWorld s;
    s.open("rm_main");  // start-up wrote first = 1
    auto* play = s.w.first(obj_play);
    ASSERT_NE(play, nullptr);
    s.press(play->x, play->y);
    EXPECT_EQ(s.w.room_name(), "rm_main") << "the press alone does not leave";
    s.release(play->x, play->y);
    EXPECT_EQ(s.w.room_name(), "rm_tutorial");
    EXPECT_EQ(s.saved("settings", "first"), 0);

    s.w.goto_room("rm_main");
    s.run(1);
    // Entering the room again makes new instances, so the button must be looked up afresh.
    play = s.w.first(obj_play);
    s.press(play->x, play->y);
    s.release(play->x, play->y);
    EXPECT_EQ(s.w.room_name(), "rm_mode");
    EXPECT_EQ(s.saved("settings", "first"), 0);
}

TEST(TitleScreen, TutorialLeavesOnThePressTheOthersOnTheRelease) {
    struct Case {
        rt::KindId kind;
        const char* room;
        bool on_press;
    };
    const Case cases[] = {{game::obj_tutorial_button, "rm_tutorial", true},
                          {game::obj_settings, "rm_settings", false},
                          {game::obj_challenges_button, "rm_challenges", false}};
    for (const Case& c : cases) {
        ScreensWorld s;
        s.open("rm_settings");
        // Without a stored 0 the tutorial and challenges buttons would not be there to press.
        s.save_value("settings", "first", 0);
        s.w.goto_room("rm_main");
        s.run(1);
        rt::Instance* button = s.w.first(c.kind);
        ASSERT_NE(button, nullptr) << c.room;
        s.press(button->x, button->y);
        EXPECT_EQ(s.w.room_name() == c.room, c.on_press) << c.room;
        if (!c.on_press) {
            s.release(button->x, button->y);
            EXPECT_EQ(s.w.room_name(), c.room);
        }
        EXPECT_EQ(s.saved("settings", "first"), 0) << c.room;
    }
}

// The exact comparison with 1 needs the fade to end on a clamped value, and the last five frames
// show that it stays there.
TEST(TitleScreen, ControlsFadeInOver100Frames) {
    ScreensWorld s;
    s.open("rm_main");
    rt::Instance* play = s.w.first(obj_play);
    EXPECT_LT(play->alpha, 0.05);
    s.run(98);
    EXPECT_LT(play->alpha, 1);
    s.run(2);
    EXPECT_EQ(play->alpha, 1);
    s.run(5);
    EXPECT_EQ(play->alpha, 1);
}

TEST(TitleScreen, PlayButtonMakesOneRainDropAFrameInTheRainArea) {
    ScreensWorld s;
    s.open("rm_main");
    const int before = s.w.count(game::obj_rain_drop);
    s.run(1);
    const auto drops = s.w.all_of(game::obj_rain_drop);
    ASSERT_EQ(static_cast<int>(drops.size()), before + 1);
    const rt::Instance* d = drops.back();
    EXPECT_GE(d->x, 0);
    EXPECT_LE(d->x, 1080);
    EXPECT_EQ(d->depth, 0);
}

// Each frame moves the letter 0.1 across and 1 down: 51 frames take (100, 1200) to (105.1, 1251).
TEST(TitleScreen, FallingLetterDriftsFadesAndGoes) {
    ScreensWorld s;
    s.open_empty();
    rt::Instance* l = s.w.create(game::obj_tomble_wusk, 100, 1200, 0);
    EXPECT_GE(l->frame, 1);
    EXPECT_LE(l->frame, 26);
    EXPECT_EQ(l->alpha, 0.5);
    s.run(51);  // y 1251 after this frame's motion
    EXPECT_NEAR(l->y, 1251, 1e-9);
    EXPECT_NEAR(l->x, 105.1, 1e-9);
    EXPECT_EQ(l->alpha, 0.5) << "it fades from the frame after its y passed 1250";
    s.run(1);
    EXPECT_NEAR(l->alpha, 0.45, 1e-9);
    // 51 + 1 + 349 = 401 frames, so y is 1200 + 401 = 1601. Like the fade, removal acts on the y
    // left by the frame before, so the letter goes one frame later.
    s.run(349);  // y 1601
    EXPECT_TRUE(s.w.exists(game::obj_tomble_wusk));
    s.run(1);
    EXPECT_FALSE(s.w.exists(game::obj_tomble_wusk));
}

}  // namespace
