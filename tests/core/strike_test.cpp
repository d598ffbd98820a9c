// Strikes: a tile on the flower pot raises the strike count and escalates
// water, flower, music and rain by the count it finds.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/play_field.h"

using game::LetterTile;
using test_support::PlayField;

namespace {

// A tile begins to overlap the pot at y 1203, so one placed here strikes in its first update.
constexpr double kPotHitY = 1250;  // a falling tile here overlaps the pot after its motion

// Plays the loops at priority 10, the same priority that a stepped-up loop is expected to have.
void start_loops(rt::World& w, const std::vector<std::string>& loops) {
    for (const std::string& s : loops) w.sound().play(s, 10, true);
}

// Checks the loop flag and priority of the voice as well as its name, since is_playing cannot tell
// a loop from a sound played once.
bool loop_playing_at(rt::World& w, const std::string& sound, int priority) {
    for (const rt::Voice& v : w.sound().voices())
        if (v.sound == sound && v.loop && v.priority == priority) return true;
    return false;
}

}  // namespace

// The strike value is the count before the hit, which is the one that picks the row.
struct StrikeRowCase {
    const char* name;
    int mode;
    double strike;
    rt::KindId water_line;  // created by the hit, or none
};

// The count is read first and raised afterwards: a hit at 0 brings the first water line and leaves
// 1. Counts outside 0 to 2 match no row but still go up by one. Mode 52 leaves out the row for 0
// and keeps the one for 1. In all of these cases the tile starts to fade and the flower moves on a
// stage.
TEST(Strike, EachCountRunsItsRowOfTheEscalation) {
    const StrikeRowCase cases[] = {
        {"first strike", 0, 0, game::obj_waterline1},
        {"second strike", 0, 1, game::obj_waterline2},
        {"third strike", 0, 2, game::obj_waterline3},
        {"fourth strike runs no row", 0, 3, rt::kNoKind},
        {"below zero (diagnostic mode) runs no row", 0, -2, rt::kNoKind},
        {"Endless skips the first row", 52, 0, rt::kNoKind},
        {"Endless keeps the second row", 52, 1, game::obj_waterline2},
    };
    for (const StrikeRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf;
        pf.start();
        pf.game().mode = c.mode;
        pf.controller()->strike = c.strike;
        // Starts one stage up, so the raised stage is still inside the flower's range.
        pf.flower()->sprite = game::kFlowerFirstStage + 1;
        LetterTile* t = pf.tile('P', 500, kPotHitY);
        pf.run(1);
        EXPECT_EQ(pf.controller()->strike, c.strike + 1);
        EXPECT_EQ(t->kill, 1);
        // Raised after the flower's own update: its clamp comes next frame.
        EXPECT_EQ(pf.flower()->sprite, game::kFlowerFirstStage + 2);
        for (rt::KindId line : {game::obj_waterline1, game::obj_waterline2, game::obj_waterline3}) {
            const rt::Instance* made = pf.world.first(line);
            // All three kinds are checked in each case, so an extra or wrong water line fails as
            // surely as a missing one.
            EXPECT_EQ(made != nullptr, line == c.water_line) << "water line kind " << line;
            if (made) {
                EXPECT_EQ(made->x, 540);
                EXPECT_EQ(made->y, 960);
                EXPECT_EQ(made->depth, 101);
            }
        }
        // The tile still lies on the pot while it fades, so without the check on its kill flag it
        // would add a strike every frame.
        pf.run(1);
        EXPECT_EQ(pf.controller()->strike, c.strike + 1) << "a fading tile strikes no more";
    }
}

// One hit at a given count, with the loops playing before it and the changes it should cause.
struct StepUpCase {
    const char* name;
    double strike;
    double music, sfx;                   // settings in the save file (-1: missing)
    std::vector<std::string> playing;    // loops playing before the hit
    std::vector<std::string> faded_out;  // old loops going silent
    std::vector<std::string> started;    // new loops fading in
};

// A hit at count n swaps Song_n for Song_n+1 and, from count 1 on, Rain_n-1 for Rain_n. At count 1
// that means Song_1 to Song_2 and Rain_0 to Rain_1. Each swap needs its old loop playing and its
// setting not 0; a missing setting counts as on. Music and rain are judged separately, so one can
// step up while the other stays.
TEST(Strike, SoundsStepUpOnlyFromAPlayingLoopWithTheSettingOn) {
    const StepUpCase cases[] = {
        {"first strike: music only", 0, -1, -1, {"Song_0", "Rain_0"}, {"Song_0"}, {"Song_1"}},
        {"second strike: rain and music", 1, 1, 1, {"Song_1", "Rain_0"}, {"Rain_0", "Song_1"},
         {"Rain_1", "Song_2"}},
        {"third strike", 2, 1, 1, {"Song_2", "Rain_1"}, {"Rain_1", "Song_2"}, {"Rain_2", "Song_3"}},
        {"music off", 0, 0, 1, {"Song_0", "Rain_0"}, {}, {}},
        {"rain sound off", 1, 1, 0, {"Song_1", "Rain_0"}, {"Song_1"}, {"Song_2"}},
        {"previous music level not playing", 1, 1, 1, {"Song_0", "Rain_0"}, {"Rain_0"}, {"Rain_1"}},
        {"nothing playing", 2, 1, 1, {}, {}, {}},
    };
    const std::vector<std::string> all = {"Song_0", "Song_1", "Song_2", "Song_3",
                                          "Rain_0", "Rain_1", "Rain_2"};
    for (const StepUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField pf;
        std::string ini = "[settings]\n";
        // A negative value leaves the key out of the file, which is how the missing setting is
        // made.
        if (c.music >= 0) ini += "music=" + std::to_string(int(c.music)) + "\n";
        if (c.sfx >= 0) ini += "sfx=" + std::to_string(int(c.sfx)) + "\n";
        pf.write_save_text(ini);
        pf.start();
        start_loops(pf.world, c.playing);
        pf.controller()->strike = c.strike;
        pf.tile('H', 500, kPotHitY);
        pf.run(1);
        // The fades begin in the frame just run, so their ends are measured from this clock
        // reading.
        const double now = pf.world.clock().now_ms();
        for (const std::string& s : all) {
            SCOPED_TRACE(s);
            const bool faded = std::count(c.faded_out.begin(), c.faded_out.end(), s) > 0;
            const bool started = std::count(c.started.begin(), c.started.end(), s) > 0;
            const bool was_playing = std::count(c.playing.begin(), c.playing.end(), s) > 0;
            // An old loop is still playing at this point; it has only begun to fade.
            EXPECT_EQ(pf.world.sound().is_playing(s), was_playing || started);
            if (faded) {
                EXPECT_DOUBLE_EQ(pf.world.sound().gain(s), 1);
                // gain_at looks ahead without running frames. Probing at 5199 and 5200 ms fixes
                // the fade length to the millisecond, and the new loop below must rise over the
                // same span.
                EXPECT_GT(pf.world.sound().gain_at(s, now + 5199), 0);
                EXPECT_EQ(pf.world.sound().gain_at(s, now + 5200), 0);
            } else if (started) {
                EXPECT_TRUE(loop_playing_at(pf.world, s, 10));
                EXPECT_EQ(pf.world.sound().gain(s), 0);
                EXPECT_LT(pf.world.sound().gain_at(s, now + 5199), 1);
                EXPECT_EQ(pf.world.sound().gain_at(s, now + 5200), 1);
            } else {
                // Sounds the hit does not touch keep full gain, whether or not they are playing.
                EXPECT_EQ(pf.world.sound().gain(s), 1);
            }
        }
    }
}

// The settings switch off the sound part of a row, not the water line that goes with it.
TEST(Strike, WaterLineComesWhateverTheSoundSettings) {
    PlayField pf;
    pf.write_save_text("[settings]\nmusic=0\nsfx=0\n");
    pf.start();
    pf.tile('H', 500, kPotHitY);
    pf.run(1);
    EXPECT_TRUE(pf.world.exists(game::obj_waterline1));
    EXPECT_FALSE(pf.world.sound().is_playing("Song_1"));
}

// Mode 52 makes the order visible. The first tile finds 0, which has no row there, and leaves 1;
// the second finds 1 and brings the second water line. Had both read 0, no line would appear.
TEST(Strike, SeveralHitsInOneFrameEachSeeTheCountTheLastLeft) {
    PlayField pf;
    pf.start();
    pf.game().mode = 52;
    pf.tile('A', 300, kPotHitY);
    pf.tile('B', 700, kPotHitY);
    pf.run(1);
    EXPECT_EQ(pf.controller()->strike, 2);
    EXPECT_FALSE(pf.world.exists(game::obj_waterline1));
    EXPECT_TRUE(pf.world.exists(game::obj_waterline2));
}

// A held tile follows the touch and may rest on the pot without a strike. Once let go above the
// pot it falls one unit per frame, and edges that merely touch do not count as a hit.
TEST(Strike, HeldTileMakesNoStrikeUntilLetGoInTheRainArea) {
    PlayField pf;
    pf.start();
    LetterTile* t = pf.tile('G', 500, 600);
    rt::InputScript s;
    const long f = pf.next_frame();
    s.down(f, 500, 600);
    s.move(f + 1, 500, 1272);  // held on the pot
    // The release has to happen above y 1203, where overlap begins, so the rest of the fall can be
    // counted.
    s.move(f + 5, 500, 1190);  // back in the rain area, just above the pot
    s.up(f + 6, 500, 1190);
    // Stops after the move back and before the release, with the tile having spent several frames
    // on the pot.
    pf.run(6, s);
    EXPECT_EQ(pf.controller()->strike, 0);
    EXPECT_EQ(t->kill, 0);
    pf.run(1, s);  // let go at y 1191 (the touch at 1190, then one unit of fall): it falls on
    EXPECT_EQ(t->y, 1192);
    pf.run(10);  // y 1202: the tile's bottom edge touches the pot's top edge
    EXPECT_EQ(pf.controller()->strike, 0);
    pf.run(1);  // y 1203: overlap
    EXPECT_EQ(pf.controller()->strike, 1);
    EXPECT_EQ(t->kill, 1);
}

// The strike is counted even when there is no active flower to change.
TEST(Strike, DeactivatedFlowerRaisesNoStage) {
    PlayField pf;
    pf.start();
    pf.world.deactivate_kind(game::obj_flower);
    pf.tile('H', 500, kPotHitY);
    pf.run(1);
    EXPECT_EQ(pf.controller()->strike, 1);
    // No update runs between here and the check, so the sprite is what the hit left and not the
    // result of a clamp.
    pf.world.activate_all();
    EXPECT_EQ(pf.flower()->sprite, game::kFlowerFirstStage);
}
