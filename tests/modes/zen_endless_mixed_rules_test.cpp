// Zen (51), Endless (52) and the mixed challenge (50) at the level of their
// step rules: the two delay rules, Endless forgetting its strikes and what a
// tile on the pot does there, and the mixed challenge's draw of a mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/mode_step.h"
#include "core/play_scripts.h"
#include "support/mode_board.h"
#include "variants/variants.h"

namespace game {
namespace {

using test_support::ModeBoard;
using test_support::PlayField;

// A timeto no delay rule produces: where the table expects it, the rule left it.
constexpr double kUntouched = -7;

// Sets the counts the delay rules read, split between vowels and consonants
// (only their sum counts), and the game's score.
void prepare_delay(ModeBoard& b, double score, int tiles, double juggle) {
    // Integer division keeps the sum whole: 10 tiles become 3 vowels and 7 consonants. The marks
    // in timeto and time are values the table never expects from a rule that writes them, so a
    // rule that skips one shows up.
    PlayController& pc = *b.pc();
    pc.vowel_count = tiles / 3;
    pc.consonant_count = tiles - tiles / 3;
    pc.juggle = juggle;
    pc.timeto = kUntouched;
    pc.time = -1;
    b.field.game().score = score;
}

// One row of inputs and results. In the table, timeto is the whole-number base that the score
// gives, and time is the delay made from that base, the tile count and the juggle.
struct ZenDelayCase {
    const char* name;
    double score;
    int tiles;
    double juggle;
    double time;
    double timeto;
};

// The expected bases follow 210 - 0.07 * score below 1000 points and 170 - 0.03 * score above,
// rounded to a whole number. At 500 points that gives 175, at 2000 it gives 110, and at 1000 both
// give 140, so the rows at 999, 1000 and 1001 pin the join.
TEST(ZenDelay, GentlerSpeedUpFromAThousandPoints) {
    // The times come from the base in three ranges: an eighth of it per tile up to 8, the base
    // itself around 10, then half of it per tile over 10 once that is more. The result is divided
    // by 1 + juggle * juggle / 50 and held between 15 and 600. With 4000 points, 16 tiles and
    // juggle 10, the base is 50, so 6 * 25 = 150, and 150 / 3 = 50. At score 0 the time starts
    // from 140 and timeto is not written.
    const ZenDelayCase cases[] = {
        {"score 0: 140 whatever is counted", 0, 0, 0, 140, kUntouched},
        {"score 0 with 40 tiles", 0, 40, 0, 140, kUntouched},
        {"score 0, juggle 5", 0, 10, 5, 140 / 1.5, kUntouched},
        {"1 point, 10 tiles", 1, 10, 0, 210, 210},
        {"500, 10 tiles", 500, 10, 0, 175, 175},
        {"999: the early formula", 999, 10, 0, 140, 140},
        {"1000: both formulas give 140", 1000, 10, 0, 140, 140},
        {"1001: the gentle formula", 1001, 10, 0, 140, 140},
        {"1000, 1 tile: an eighth per tile", 1000, 1, 0, 17.5, 140},
        {"1000, 4 tiles", 1000, 4, 0, 70, 140},
        {"1000, 8 tiles", 1000, 8, 0, 140, 140},
        {"1000, 11 tiles", 1000, 11, 0, 140, 140},
        {"1000, 14 tiles: half a base per tile over 10", 1000, 14, 0, 280, 140},
        {"2000, 10 tiles (the normal game is at 15 here)", 2000, 10, 0, 110, 110},
        {"2000, 20 tiles, juggle 3", 2000, 20, 3, 550 / 1.18, 110},
        {"1500, 30 tiles: held at 600", 1500, 30, 0, 600, 125},
        {"1500, 30 tiles, juggle 5: still over 600", 1500, 30, 5, 600, 125},
        {"4000, 16 tiles", 4000, 16, 0, 150, 50},
        {"4000, 16 tiles, juggle 10", 4000, 16, 10, 50, 50},
        {"4000, 16 tiles, juggle 25: 11.1 held at 15", 4000, 16, 25, 15, 50},
        {"any score with no tile: 15", 1, 0, 0, 15, 210},
        {"3000 with no tile", 3000, 0, 0, 15, 80},
        {"5649: base 0.53, the last base of 1", 5649, 50, 0, 20, 1},
        {"5650: base 0.5 rounds to the even 0", 5650, 50, 0, 15, 0},
        {"5651: base 0.47", 5651, 10, 0, 15, 0},
        {"5700: base -1", 5700, 10, 0, 15, -1},
        {"5700 with 50 tiles", 5700, 50, 0, 15, -1},
    };
    const StepRules& zen = ModeBoard::rules_of(kZenMode);
    // An empty rule must end the test here, before the loop calls it.
    ASSERT_TRUE(zen.delay_rule);
    ModeBoard b;
    for (const ZenDelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values of the flag share one expected result: in Zen the kind of the last tile
        // makes no difference.
        for (bool vowel_test : {true, false}) {
            SCOPED_TRACE(vowel_test ? "after a vowel" : "after a consonant");
            prepare_delay(b, c.score, c.tiles, c.juggle);
            zen.delay_rule(*b.pc(), b.field.world, vowel_test);
            // The time can be a quotient such as 550 / 1.18, so it gets a tolerance, while timeto
            // is a whole number and is compared exactly.
            EXPECT_NEAR(b.pc()->time, c.time, 1e-9);
            EXPECT_EQ(b.pc()->timeto, c.timeto);
        }
    }
}

// The same inputs as the Zen table, but with a pair of results for each value of the vowel flag,
// because Endless treats the two differently above 1000 points.
struct EndlessDelayCase {
    const char* name;
    double score;
    int tiles;
    double juggle;
    double vowel_time, vowel_timeto;
    double consonant_time, consonant_timeto;
};

// After a vowel the base is the one Zen uses. After a consonant 210 - 0.07 * score goes on past
// 1000 points, so 2000 points give 70 instead of 110, and 20 tiles give 10 * 35 = 350 instead of
// 10 * 55 = 550. The lower bound is 120 instead of 15, and the upper one stays 600. A base of 0 or
// less is still stored in timeto, as at 4000 points, where it is -70.
TEST(EndlessDelay, AtLeast120FramesAndAfterAConsonantNoGentlerSpeedUp) {
    const EndlessDelayCase cases[] = {
        {"score 0", 0, 0, 0, 140, kUntouched, 140, kUntouched},
        {"score 0 with 40 tiles", 0, 40, 0, 140, kUntouched, 140, kUntouched},
        {"score 0, juggle 2", 0, 10, 2, 140 / 1.08, kUntouched, 140 / 1.08, kUntouched},
        {"score 0, juggle 3: 118.6 held at 120", 0, 10, 3, 120, kUntouched, 120, kUntouched},
        {"999, 16 tiles", 999, 16, 0, 420, 140, 420, 140},
        {"1000, 10 tiles", 1000, 10, 0, 140, 140, 140, 140},
        {"1000, 16 tiles", 1000, 16, 0, 420, 140, 420, 140},
        {"1001, 16 tiles", 1001, 16, 0, 420, 140, 420, 140},
        {"2000, 20 tiles", 2000, 20, 0, 550, 110, 350, 70},
        {"2000, 20 tiles, juggle 2", 2000, 20, 2, 550 / 1.08, 110, 350 / 1.08, 70},
        {"2000, 10 tiles: both held at 120", 2000, 10, 0, 120, 110, 120, 70},
        {"3000, 20 tiles", 3000, 20, 0, 400, 80, 120, 0},
        {"4000, 20 tiles", 4000, 20, 0, 250, 50, 120, -70},
        {"1500, 30 tiles: both held at 600", 1500, 30, 0, 600, 125, 600, 105},
        {"any score with no tile: 120", 1, 0, 0, 120, 210, 120, 210},
        {"500 with no tile", 500, 0, 0, 120, 175, 120, 175},
    };
    const StepRules& endless = ModeBoard::rules_of(kEndlessMode);
    ASSERT_TRUE(endless.delay_rule);
    ModeBoard b;
    for (const EndlessDelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare_delay(b, c.score, c.tiles, c.juggle);
        endless.delay_rule(*b.pc(), b.field.world, true);
        EXPECT_NEAR(b.pc()->time, c.vowel_time, 1e-9) << "after a vowel";
        EXPECT_EQ(b.pc()->timeto, c.vowel_timeto) << "after a vowel";
        // The first call has overwritten time and timeto. Without setting them again, the score 0
        // rows could not tell whether the second call left timeto alone.
        prepare_delay(b, c.score, c.tiles, c.juggle);
        endless.delay_rule(*b.pc(), b.field.world, false);
        EXPECT_NEAR(b.pc()->time, c.consonant_time, 1e-9) << "after a consonant";
        EXPECT_EQ(b.pc()->timeto, c.consonant_timeto) << "after a consonant";
    }
}

// --- Endless: strikes forgotten every step ---

constexpr rt::KindId kWaterLines[] = {obj_waterline1, obj_waterline2, obj_waterline3};

// The state a step starts from; the expected result is the same for all rows, so none is stored.
struct ResetCase {
    const char* name;
    double strike;
    int water_lines;  // obj_waterline1 .. this one present before the step
};

// Calls the Endless block on its own, without the rest of the step, so what is checked here is the
// work of that block alone.
TEST(EndlessReset, EveryStepForgetsStrikesFlowerStagesAndWater) {
    const ResetCase cases[] = {
        {"nothing to forget", 0, 0},
        {"one strike", 1, 1},
        {"three strikes", 3, 3},
        {"four strikes: no game over", 4, 3},
        {"more than four", 9, 3},
        {"below zero (diagnostic mode)", -3, 0},
    };
    const StepRules& endless = ModeBoard::rules_of(kEndlessMode);
    ASSERT_TRUE(endless.game_over_block);
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModeBoard b;
        // A known total on disk, together with a score that is not zero, makes a game over
        // visible: adding the 40 points would turn 7 into 47.
        b.field.write_save_text("[ads]\ntotal=7\n");
        rt::World& w = b.field.world;
        b.field.game().mode = kEndlessMode;
        b.field.game().score = 40;
        PlayController& pc = *b.pc();
        pc.strike = c.strike;
        pc.time = 50;
        // The flower stage matches the water: the first stage with no line, three stages further
        // with three lines.
        b.field.flower()->sprite = kFlowerFirstStage + std::min(3, c.water_lines);
        // A second flower shows that the reset reaches all flowers in the world and not just the
        // first one found.
        auto* second_flower = w.create(obj_flower, 100, 1262, kFlowerDepth);
        second_flower->sprite = kFlowerLastStage;
        for (int n = 0; n < c.water_lines; ++n) w.create(kWaterLines[n], 540, 960, 101);
        // In the rows with no water lines this is the only one, so even "nothing to forget" has a
        // line to remove.
        w.create(obj_waterline2, 540, 960, 101);  // a second line of one kind goes too

        endless.game_over_block(pc, w);

        EXPECT_EQ(pc.strike, 0);
        // The countdown is part of this block in Endless: one call takes the timer from 50 to 49
        // even when it began with four strikes or more.
        EXPECT_EQ(pc.time, 49) << "the timer counts down as in play";
        const rt::SpriteId letters = w.sprites().find("spr_letters");
        for (rt::Instance* flower : w.all_of(obj_flower)) EXPECT_EQ(flower->sprite, letters);
        for (rt::KindId line : kWaterLines) EXPECT_EQ(w.count(line), 0) << "water line kind " << line;
        EXPECT_EQ(b.field.saved("ads", "total", -1), 7) << "no game-over total";
        EXPECT_FALSE(w.exists(obj_lose_screen));
    }
}

struct GameOverCase {
    int mode;
    bool over;  // the game-over block ran
};

// Runs the complete step with four strikes. In the normal game and Zen the game over repeats on
// each frame, while Endless clears the strikes and plays on.
TEST(EndlessReset, OnlyEndlessSkipsTheGameOverOfTheWholeStep) {
    const GameOverCase cases[] = {{kNormalMode, true}, {kZenMode, true}, {kEndlessMode, false}};
    for (const GameOverCase& c : cases) {
        SCOPED_TRACE(c.mode);
        ModeBoard b;
        b.field.write_save_text("[ads]\ntotal=7\n");
        b.field.game().mode = c.mode;
        b.field.game().score = 20;
        PlayController& pc = *b.pc();
        pc.strike = 4;
        pc.time = 50;
        for (int frame = 0; frame < 3; ++frame) run_mode_step(pc, b.field.world, ModeBoard::rules_of(c.mode));
        // Each game-over frame adds the score to the stored total, so three frames give 7 + 3 * 20
        // = 67. In Endless the total stays at 7.
        EXPECT_EQ(b.field.saved("ads", "total", -1), c.over ? 7 + 3 * 20 : 7);
        EXPECT_EQ(pc.strike, c.over ? 4 : 0);
        // The timer stands still during a game over and loses one per frame otherwise: 50 - 3 =
        // 47.
        EXPECT_EQ(pc.time, c.over ? 50 : 47);
        EXPECT_EQ(b.field.world.exists(obj_flower), !c.over) << "the game over hides the flower";
    }
}

// --- Endless: tiles on the pot, with the real controller running mode 52 ---

constexpr double kPotHitY = 1250;  // a falling tile here overlaps the pot after its motion

// A play field whose controller is the real one, in the given mode.
void start_with_controller(PlayField& field, int mode, const std::string& save_text = "") {
    // The scripts, the controller's kind, the saved settings, the mode and the words are all put
    // in place before start(), so the field starts with them. The word list is empty because these
    // tests are about tiles hitting the pot, not about words.
    register_play_scripts(field.game());
    field.world.kinds().add<PlayController>(obj_spawner, "obj_spawner");
    if (!save_text.empty()) field.write_save_text(save_text);
    field.game().mode = mode;
    field.game().wordlist = test_support::word_list({});
    field.game().words.build(field.game().wordlist);
    field.start();
}

// What a single hit should cause in one mode. rt::kNoKind stands for no water line, and as it
// equals none of the three kinds, the loop in the test then expects all of them to be absent.
struct FirstHitCase {
    int mode;
    rt::KindId water_line;  // made by the hit, or none
    bool music_steps_up;
};

// One tile lands while the strike count is 0. The hit counts as a strike in all three modes, but
// in Endless it brings neither the first water line nor the change to Song_1.
TEST(EndlessPot, AHitAtStrikeZeroMakesNoWaterAndNoMusicInEndless) {
    const FirstHitCase cases[] = {
        {kZenMode, obj_waterline1, true},
        {kNormalMode, obj_waterline1, true},
        {kEndlessMode, rt::kNoKind, false},
    };
    for (const FirstHitCase& c : cases) {
        SCOPED_TRACE(c.mode);
        PlayField field;
        start_with_controller(field, c.mode);
        rt::SoundModel& sound = field.world.sound();
        // The first level must be playing already, or the later checks on its fade would say
        // nothing about the hit.
        ASSERT_TRUE(sound.is_playing("Song_0"));
        ASSERT_TRUE(sound.is_playing("Rain_0"));
        LetterTile* t = field.tile('K', 500, kPotHitY);
        field.run(1);
        // Endless clears its strikes before the tile hits the pot within a step, so a strike from
        // this frame is still there when the frame ends and goes at the next one.
        EXPECT_EQ(field.controller()->strike, 1) << "counted after this step's reset";
        EXPECT_EQ(t->kill, 1);
        for (rt::KindId line : kWaterLines) {
            EXPECT_EQ(field.world.exists(line), line == c.water_line) << "water line kind " << line;
        }
        EXPECT_EQ(sound.is_playing("Song_1"), c.music_steps_up);
        const double now = field.world.clock().now_ms();
        // Asks for the gain at a moment 5200 ms ahead, without running the frames between: 0 once
        // the fade is over, 1 if no fade was started.
        EXPECT_EQ(sound.gain_at("Song_0", now + 5200), c.music_steps_up ? 0 : 1) << "Song_0 fades out";
        EXPECT_FALSE(sound.is_playing("Rain_1"));
        field.run(1);
        EXPECT_EQ(field.controller()->strike, c.mode == kEndlessMode ? 0 : 1);
        EXPECT_FALSE(field.world.exists(obj_lose_screen));
    }
}

// Settings and loops before the two hits, and which of the two sounds should move up a level.
struct DoubleHitCase {
    const char* name;
    std::string settings;
    std::vector<std::string> also_playing;  // loops started by hand beside the first levels
    bool rain_steps_up, music_steps_up;
};

// Strikes are cleared once per step, so two hits in one frame count 0, 1, 2 and the second finds a
// strike already there. That is how Endless reaches the second water line without having made the
// first. Song_2 also needs Song_1 to be playing, and since the first hit does not start it in
// Endless, the rows start it by hand.
TEST(EndlessPot, TheSecondHitOfAFrameRunsTheSecondRowAndTheNextStepClearsIt) {
    const DoubleHitCase cases[] = {
        {"both on, Song_1 playing", "", {"Song_1"}, true, true},
        {"Song_1 not playing", "", {}, true, false},
        {"rain sound off", "[settings]\nsfx=0\n", {"Song_1", "Rain_0"}, false, true},
        {"music off", "[settings]\nmusic=0\n", {"Song_1"}, true, false},
    };
    for (const DoubleHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayField field;
        start_with_controller(field, kEndlessMode, c.settings);
        rt::SoundModel& sound = field.world.sound();
        // In the rows with a sound turned off, the loop below the next level is started anyway, so
        // it is the setting, not a missing loop, that holds the next level back.
        for (const std::string& loop : c.also_playing) sound.play(loop, 10, true);
        field.tile('A', 300, kPotHitY);
        field.tile('B', 700, kPotHitY);
        field.run(1);
        EXPECT_EQ(field.controller()->strike, 2);
        EXPECT_FALSE(field.world.exists(obj_waterline1));
        EXPECT_TRUE(field.world.exists(obj_waterline2));
        EXPECT_FALSE(field.world.exists(obj_waterline3));
        EXPECT_EQ(sound.is_playing("Rain_1"), c.rain_steps_up);
        EXPECT_EQ(sound.is_playing("Song_2"), c.music_steps_up);
        EXPECT_FALSE(sound.is_playing("Rain_2"));
        EXPECT_FALSE(sound.is_playing("Song_3"));

        field.run(1);
        EXPECT_EQ(field.controller()->strike, 0);
        EXPECT_FALSE(field.world.exists(obj_waterline2));
        EXPECT_EQ(field.flower()->sprite, field.world.sprites().find("spr_letters"));
    }
}

// --- the mixed challenge ---

TEST(MixedPool, ExactlyTheChallengesThatKeepNoState) {
    // The comparison covers order as well as content. These are 41 modes, and a draw is an index
    // from 0 to 40 into them, so moving an entry changes which mode a given seed yields.
    const std::vector<int> expected = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 15, 16, 17, 18,
                                       19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 34,
                                       35, 36, 37, 38, 39, 41, 43, 44, 45, 46, 47, 48, 49};
    const auto pool = mixed_challenge_pool();
    EXPECT_EQ(std::vector<int>(pool.begin(), pool.end()), expected);
}

// A board playing the mixed challenge, its timer far from a spawn.
struct MixedBoard : ModeBoard {
    // The fixed seed and the deterministic flag make the draws repeatable, and a second generator
    // set up the same way can predict them.
    explicit MixedBoard(unsigned long long seed) {
        field.game().mode = kChallenges;
        field.world.random().seed_with(seed);
        field.world.random().set_deterministic(true);
        pc()->time = 500;
    }
    void step() { run_mixed_challenge(*pc(), field.world); }
};

// modevar50 holds the score at the last draw and modevar51 the drawn mode. A new controller starts
// modevar50 at 1 while the score is 0, and this difference is what makes the first step draw.
TEST(MixedDraw, FirstStepDrawsAPoolModeAndItsTitle) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
        SCOPED_TRACE(seed);
        MixedBoard b(seed);
        ASSERT_EQ(b.pc()->modevar50, 1) << "a new controller's last draw score";
        b.step();
        const auto pool = mixed_challenge_pool();
        EXPECT_EQ(b.pc()->modevar50, 0);
        EXPECT_NE(std::find(pool.begin(), pool.end(), b.pc()->modevar51), pool.end()) << b.pc()->modevar51;
        EXPECT_EQ(b.pc()->text, mode_title(b.pc()->modevar51));
    }
}

struct DrawWhenCase {
    const char* name;
    double last_draw_score, score;
    bool draws;
};

// A draw depends on the score being different from modevar50, not higher, so a falling score draws
// too. Afterwards modevar50 equals the score in all rows, drawn or not.
TEST(MixedDraw, DrawsWhenTheScoreMovedSinceTheLastDraw) {
    const DrawWhenCase cases[] = {
        {"new game", 1, 0, true},   {"unchanged at 0", 0, 0, false}, {"up", 10, 20, true},
        {"down", 20, 10, true},     {"unchanged at 35", 35, 35, false},
    };
    for (const DrawWhenCase& c : cases) {
        SCOPED_TRACE(c.name);
        MixedBoard b(9);
        PlayController& pc = *b.pc();
        b.field.game().score = c.score;
        pc.modevar50 = c.last_draw_score;
        pc.modevar51 = 31;
        // The title marks the draw, as the mode cannot: a fair draw may give 31 again.
        pc.text = "before";
        b.step();
        EXPECT_EQ(pc.modevar50, c.score);
        EXPECT_EQ(pc.text != "before", c.draws);
        if (c.draws) {
            EXPECT_EQ(pc.text, mode_title(pc.modevar51));
        } else {
            EXPECT_EQ(pc.modevar51, 31);
        }
    }
}

TEST(MixedDraw, EveryPoolModeComesAndNoOther) {
    MixedBoard b(20261227);
    const auto pool = mixed_challenge_pool();
    const int draws = 41 * 60;
    std::map<int, int> seen;
    for (int n = 0; n < draws; ++n) {
        // The score stays 0, so -1 differs from it and forces a draw on each round. The timer is
        // put back as well, to keep it far from a spawn over 2460 steps.
        b.pc()->modevar50 = -1;  // the score moved
        b.pc()->time = 500;
        b.step();
        ++seen[b.pc()->modevar51];
    }
    // With 2460 draws over 41 modes the standard deviation is about 7.6, so 25 and 100 both lie
    // more than four deviations from 60.
    for (int mode : pool) {
        // 60 expected each; a fair draw stays well inside these bounds.
        EXPECT_GE(seen[mode], 25) << "mode " << mode;
        EXPECT_LE(seen[mode], 100) << "mode " << mode;
    }
    for (int never : {0, 5, 10, 13, 14, 30, 33, 40, 42, 50, 51, 52}) EXPECT_EQ(seen.count(never), 0u) << never;
    // Reading seen[mode] above has given each pool mode an entry, so a larger size means a mode
    // from outside the pool was drawn.
    EXPECT_EQ(seen.size(), pool.size());
}

// The step compares the score before it runs the check, so points made by a check lead to a draw
// one step later, and a check that scores nothing leads to none.
TEST(MixedDraw, ACheckDrawsOnceAtTheNextStepOnlyIfItScored) {
    struct Case {
        const char* name;
        int mode;      // the drawn mode that runs the check
        double score;  // after the check
    } cases[] = {
        {"Easy E accepts neither word", 1, 0},
        {"flat points accepts both words", 31, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixedBoard b(77);
        b.use_words({"at", "to"});
        b.lay("at", "to");
        PlayController& pc = *b.pc();
        // Equal to the current score of 0, so the first step keeps the mode set here and runs the
        // check under its rules.
        pc.modevar50 = 0;
        pc.modevar51 = c.mode;
        pc.text = "before";
        pc.check = 1;
        b.step();
        EXPECT_EQ(b.score(), c.score) << "the drawn mode's own check";
        EXPECT_EQ(pc.text, "before") << "the draw comes before the check";
        EXPECT_EQ(pc.modevar51, c.mode);

        const unsigned long long seed = 4242;
        // Seeding again after the first step discards whatever that step took from the generator.
        // The twin generator then makes the same first draw, and its index into the pool names the
        // mode to expect.
        b.field.world.random().seed_with(seed);
        rt::Random expected_draw(seed);
        expected_draw.set_deterministic(true);
        const int expected = mixed_challenge_pool()[static_cast<std::size_t>(expected_draw.irandom_range(0, 40))];
        b.step();
        if (c.score == 0) {
            EXPECT_EQ(pc.text, "before");
            EXPECT_EQ(pc.modevar51, c.mode);
        } else {
            EXPECT_EQ(pc.modevar50, c.score);
            EXPECT_EQ(pc.modevar51, expected) << "one draw from the world's generator";
            EXPECT_EQ(pc.text, mode_title(expected));
        }
        pc.text = "after";
        const int drawn = pc.modevar51;
        // modevar50 has caught up with the score, so these five steps must leave the title and the
        // mode alone.
        for (int n = 0; n < 5; ++n) b.step();
        EXPECT_EQ(pc.text, "after") << "no draw while the score stands";
        EXPECT_EQ(pc.modevar51, drawn);
    }
}

// The drawn mode decides how the word scores, here 25 points under mode 31, but the record is
// saved under the game's own mode, which stays 50 throughout.
TEST(MixedDraw, RecordGoesUnderFiftyNotTheDrawnMode) {
    MixedBoard b(5);
    b.use_words({"at"});
    b.lay("at", "");
    PlayController& pc = *b.pc();
    // Matches the score of 0, so no draw replaces mode 31 before the check runs.
    pc.modevar50 = 0;
    pc.modevar51 = 31;
    pc.check = 1;
    b.step();
    ASSERT_EQ(b.score(), 25);
    EXPECT_EQ(b.field.saved("records", "50", -1), 25);
    EXPECT_FALSE(b.field.saved_exists("records", "31"));
    EXPECT_EQ(b.field.game().mode, kChallenges);
}

}  // namespace
}  // namespace game
