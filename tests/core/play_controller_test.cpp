// The play controller with its real behaviour: what creation reads and sets,
// the sounds it restarts, the score line and banner, the space key and the
// juggle count.
#include <gtest/gtest.h>

#include "core/play_scripts.h"
#include "core/sounds.h"
#include "support/play_field.h"

namespace game {
namespace {

using test_support::PlayField;

// A play field whose controller is the real one, entered at the end of frame 1.
struct LiveField {
    // Everything that creation reads has to be in place before start(): the real controller kind,
    // the save file, the mode and the word list. An empty save_text writes no file at all, so
    // those tests see the defaults. The fixed seed makes the random draws the same on each run.
    explicit LiveField(const std::string& save_text = "", int mode = 0) {
        pf.world.kinds().add<PlayController>(obj_spawner, "obj_spawner");
        if (!save_text.empty()) pf.write_save_text(save_text);
        pf.game().mode = mode;
        pf.game().wordlist = std::vector<std::string>(kWordListLines, "#");
        pf.game().words.build(pf.game().wordlist);
        pf.world.random().seed_with(5);
    }
    // Kept apart from the constructor so a test can first change the world, for example start some
    // sounds, and then see what creation does to them. pc is null until this has run.
    void start() {
        pf.start();
        pc = pf.controller();
    }
    PlayField pf;
    PlayController* pc = nullptr;
};

// The best score is read under the key of the mode, here 0. A missing man key and man=0 must give
// the same result, which is why the first and third cases expect equal values.
TEST(PlayController, CreationReadsTheSaveFileWithItsDefaults) {
    struct Case {
        const char* save;
        double music, sfx, high, man;
        bool area_active, button_active;
    } cases[] = {
        {"", 1, 1, 0, 0, false, true},
        {"[settings]\nman=1\nmusic=0\nsfx=0\n[records]\n0=300\n", 0, 0, 300, 1, true, false},
        {"[settings]\nman=0\n", 1, 1, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        // Creation runs once per field, so each case needs a fresh one.
        LiveField f(c.save);
        f.start();
        EXPECT_EQ(f.pc->music_setting, c.music);
        EXPECT_EQ(f.pc->sfx_setting, c.sfx);
        EXPECT_EQ(f.pc->high_score, c.high);
        EXPECT_EQ(f.pc->man_check, c.man);
        // man_check picks which of the two stays active: with 1 the area exists and the button
        // does not, with 0 it is the other way round.
        EXPECT_EQ(f.pf.world.exists(obj_check_area), c.area_active);
        EXPECT_EQ(f.pf.world.exists(obj_check), c.button_active);
        EXPECT_EQ(f.pc->time, 30);
        EXPECT_EQ(f.pc->word1, "nullyyyy");
        EXPECT_EQ(f.pc->text, " ");
        EXPECT_EQ(f.pf.world.drag_time(), 0);
    }
}

TEST(PlayController, NewGameStartsAtLevelZeroWithEveryLoopAtFullGain) {
    LiveField f;
    rt::SoundModel& sound = f.pf.world.sound();
    sound.play("Song_0", kLoopPriority, true);
    // Song_0 is already playing, but silent. If creation left this gain alone, the new game would
    // start without audible music and the gain check below would fail.
    sound.set_gain("Song_0", 0, 0);
    sound.play("Song_3", kLoopPriority, true);
    sound.play("Rain_2", kLoopPriority, true);
    f.start();
    for (const char* s : {"Song_1", "Song_2", "Song_3", "Rain_1", "Rain_2"}) {
        EXPECT_FALSE(sound.is_playing(s)) << s;
    }
    for (const char* s : {"Song_0", "Rain_0"}) {
        EXPECT_TRUE(sound.is_playing(s)) << s;
        EXPECT_EQ(sound.gain(s), 1) << s;
    }
}

// The save text has no sfx key, so that setting takes its default of 1 and the rain loop starts
// although the music is off. The paused song must be neither resumed nor replaced by Song_0.
TEST(PlayController, MusicOffLeavesAPausedLoopPaused) {
    LiveField f("[settings]\nmusic=0\n");
    rt::SoundModel& sound = f.pf.world.sound();
    sound.play("Song_2", kLoopPriority, true);
    sound.pause("Song_2");
    f.start();
    EXPECT_TRUE(sound.is_paused("Song_2"));
    EXPECT_FALSE(sound.is_playing("Song_0"));
    EXPECT_TRUE(sound.is_playing("Rain_0"));
}

// The best shown is the larger of the stored 300 and the current score: a score of 250 still shows
// 300, while 301 shows 301 at once. Three strikes keep the line, the fourth removes it.
TEST(PlayController, ScoreLineShowsTheLargerBestAndHidesFromTheFourthStrike) {
    struct Case {
        double score, strike;
        const char* best;  // nullptr: no score line
        const char* score_text;
    } cases[] = {{250, 0, "Best: 300", "Score: 250"},
                 {301, 3, "Best: 301", "Score: 301"},
                 {301, 4, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score_text ? c.score_text : "strike 4");
        LiveField f("[records]\n0=300\n");
        f.start();
        f.pc->strike = c.strike;
        f.pc->time = 1000;  // no spawn in between
        f.pf.game().score = c.score;
        f.pf.run(1);
        if (!c.best) {
            // rfind with position 0 can match only at the start of the text, so npos means that
            // the text does not begin with this label, whatever number would follow it.
            for (const rt::TextCmd& t : f.pf.texts()) {
                EXPECT_EQ(t.text.rfind("Best: ", 0), std::string::npos);
                EXPECT_EQ(t.text.rfind("Score: ", 0), std::string::npos);
            }
        } else {
            auto best = f.pf.texts(c.best);
            auto score = f.pf.texts(c.score_text);
            // The size is asserted, not just expected, because the lines below index element 0. A
            // failed ASSERT leaves the test before that read.
            ASSERT_EQ(best.size(), 1u);
            ASSERT_EQ(score.size(), 1u);
            EXPECT_EQ(best[0].x, 710);
            EXPECT_EQ(best[0].y, 1880);
            EXPECT_EQ(best[0].xscale, 0.8);
            EXPECT_EQ(score[0].x, 250);
            EXPECT_EQ(score[0].halign, rt::HAlign::left);
            EXPECT_EQ(score[0].valign, rt::VAlign::middle);
        }
        // The single space is the text that creation sets, so the banner is found by it even on
        // the fourth strike, when the score line is gone.
        auto banner = f.pf.texts(" ");
        ASSERT_EQ(banner.size(), 1u) << "the banner stays";
        EXPECT_EQ(banner[0].x, 540);
        EXPECT_EQ(banner[0].y, 50);
        EXPECT_EQ(banner[0].halign, rt::HAlign::center);
    }
}

TEST(PlayController, SpaceKeyAddsTenPointsPerFrameUnlessTheDiagnosticModeHolds) {
    for (bool diagnostic : {false, true}) {
        SCOPED_TRACE(diagnostic ? "diagnostic" : "normal");
        LiveField f;
        f.start();
        f.pc->strike = 4;  // also after the game is over
        if (diagnostic) f.pf.flower()->debug = 1000;
        rt::InputScript s;
        // start() has already run some frames, so the key events are placed relative to the next
        // one. The release falls on from + 60, just after the last frame run here, so the key is
        // held for all 60 frames: 60 * 10 = 600.
        const long from = f.pf.next_frame();
        s.space(from, true);
        s.space(from + 60, false);
        f.pf.run(60, s);
        EXPECT_EQ(f.pf.game().score, diagnostic ? 0 : 600);
    }
}

TEST(PlayController, JuggleCountsDragsEndingInTheRainAreaWhileArmed) {
    // The steps share one controller, so each expected juggle builds on the one before. A drag
    // that starts at y 1200 or above arms the count, and one that then ends at 1200 or above adds
    // 1. Ending in the bucket area halves and disarms: 4 becomes 2. The next drag starts at 1500,
    // is not armed, and halves 2 to 1.
    struct Step {
        double from_y, to_y;
        double juggle, armed;
    } steps[] = {
        {600, 1200, 1, 1}, {600, 900, 2, 1}, {600, 300, 3, 1}, {600, 1100, 4, 1},
        {600, 1500, 2, 0},   // ends in the bucket area: halved, disarmed
        {1500, 900, 1, 0},   // starts below: still disarmed, halved
        {1200, 1200, 2, 1},  // exactly on the line counts
        {1201, 1000, 3, 1},  // arms nothing, but the juggle is still armed
        {600, 1500, 2, 0},   // 1.5: the exact half goes to the even neighbour, as the delay's
    };
    LiveField f;
    f.start();
    f.pc->time = 1e9;  // no tile comes under the drags
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.from_y) + " -> " + std::to_string(st.to_y));
        rt::InputScript s;
        s.drag(f.pf.next_frame(), 500, st.from_y, 520, st.to_y, 2);
        f.pf.run_script(s);
        EXPECT_EQ(f.pc->juggle, st.juggle);
        EXPECT_EQ(f.pc->juggle_check, st.armed);
    }
}

}  // namespace
}  // namespace game
