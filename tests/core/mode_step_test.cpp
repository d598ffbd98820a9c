// The normal step in the play room with the real play controller: spawn
// timing and the spawn limit, the game-over block, and when a word check and
// a record write happen.
#include <gtest/gtest.h>

#include "core/mode_step.h"
#include "core/play_scripts.h"
#include "support/play_field.h"

namespace game {
namespace {

using test_support::PlayField;

// Counts by walking the kind numbers, which works because the letter kinds follow one another
// without a gap from obj_A to obj_Z.
int tile_count(rt::World& w) {
    int n = 0;
    for (rt::KindId k = obj_A; k <= obj_Z; ++k) n += w.count(k);
    return n;
}

class NormalStep : public ::testing::Test {
protected:
    void SetUp() override {
        field.world.kinds().add<PlayController>(obj_spawner, "obj_spawner");
        field.world.random().seed_with(11);
        field.start();  // the controller is created at the end of frame 1
        pc = field.controller();
        field.game().wordlist = std::vector<std::string>(kWordListLines, "#");
        field.game().words.build(field.game().wordlist);
    }
    // Tiles lying far from every cell, so they only count.
    void park(const std::string& letters) {
        double x = 100;
        for (char c : letters) {
            LetterTile* t = field.tile(c, x, 700);
            t->vspeed = t->hspeed = 0;
            x += 2;
        }
    }
    // One spawn attempt with the drawn kind forced to `kind`.
    bool attempt_creates(char kind) {
        StepRules rules;
        rules.spawn_bias = [kind](PlayController& c, rt::World&) { c.spawn_index = letter_kind(kind); };
        const int before = field.world.count(letter_kind(kind));
        run_spawn_attempt(*pc, field.world, rules);
        return field.world.count(letter_kind(kind)) > before;
    }

    PlayField field;
    PlayController* pc = nullptr;
};

TEST_F(NormalStep, FirstSpawnAttemptInTheThirtiethStepAndRainFromTheFirst) {
    field.run(1);
    EXPECT_EQ(field.world.count(obj_rain_drop), 1);
    // 1 + 28 = 29 steps: one rain drop for each, but no attempt at a tile yet.
    field.run(28);
    EXPECT_EQ(tile_count(field.world), 0);
    EXPECT_EQ(field.world.count(obj_rain_drop), 29);
    field.run(1);  // step 30: the field is empty, a vowel is due and always passes
    EXPECT_EQ(tile_count(field.world), 1);
    EXPECT_EQ(pc->time, 140) << "score 0 gives the 140-frame delay";
}

struct LimitCase {
    const char* name;
    std::string in_play;
    char drawn;
    bool created;
};

TEST_F(NormalStep, SpawnLimitOnTheCountsTakenBeforeTheTile) {
    const LimitCase cases[] = {
        {"vowel due, 3 vowels one an A: A refused", "AEI" "BCDFGHJ", 'A', false},
        {"vowel due, 4 vowels one an A: A created", "AEIO" "BCDFGHJKLMN", 'A', true},
        {"vowel due, no A yet", "EI" "BCDFG", 'A', true},
        {"consonant due, 2 T counted: refused", "AE" "TT", 'T', false},
        {"consonant due, 1 T counted: created", "AE" "T", 'T', true},
        {"consonant due, Y limited like a consonant", "AE" "YY", 'Y', false},
        {"consonant due, over 50 counted: 2 T created",
         "AAAAAAAAAAAAAAAAA" "TTBBCCDDFFGGHHJJKKLLMMNNPPQQRRSSVV", 'T', true},
        {"consonant due, exactly 50 counted: 2 T refused",
         "AAAAAAAAAAAAAAAAA" "TTBBCCDDFFGGHHJJKKLLMMNNPPQQRRSSV", 'T', false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::Instance* i : field.world.all()) {
            if (is_letter_kind(i->kind)) field.world.destroy(*i);
        }
        park(c.in_play);
        EXPECT_EQ(attempt_creates(c.drawn), c.created);
        if (!c.created) {
            EXPECT_EQ(pc->time, 1) << "a refusal tries again next frame";
        }
    }
}

TEST_F(NormalStep, DifficultyDrawByScore) {
    // The bounds for 1 and 499 leave room for chance. Those for 0, 500 and 2000 leave none: there
    // the outcome is fixed.
    struct Case {
        double score;
        int ones_at_least, ones_at_most;  // of 400 attempts
    } cases[] = {{0, 0, 0}, {1, 0, 12}, {499, 380, 400}, {500, 400, 400}, {2000, 400, 400}};
    for (const Case& c : cases) {
        field.game().score = c.score;
        int ones = 0;
        for (int n = 0; n < 400; ++n) {
            run_spawn_attempt(*pc, field.world, StepRules{});
            ones += pc->difficulty == 1;
        }
        EXPECT_GE(ones, c.ones_at_least) << c.score;
        EXPECT_LE(ones, c.ones_at_most) << c.score;
    }
}

// Difficulty 1 needs a sum above 10000: a seed whose difficulty value is a
// multiple of 20 lets a whole score put the sum at exactly 10000.
TEST_F(NormalStep, DifficultyOneOnlyWhenTheSumIsAboveTenThousand) {
    std::uint64_t seed = 1;
    double value = 0;
    for (;; ++seed) {
        rt::Random r(seed);
        r.irandom_range(0, 99999);
        value = static_cast<double>(r.irandom_range(0, 9999));
        if (value >= 40 && static_cast<int>(value) % 20 == 0) break;
    }
    for (const double above : {0.0, 20.0}) {
        field.game().score = (10000 + above - value) / 20;
        field.world.random().seed_with(seed);
        run_spawn_attempt(*pc, field.world, StepRules{});
        EXPECT_EQ(pc->score_difficulty_check, 10000 + above);
        EXPECT_EQ(pc->difficulty, above > 0 ? 1 : 0) << "sum " << pc->score_difficulty_check;
    }
}

// A spawn attempt draws the letter value, then (below 500 points only) the
// difficulty value, then x: from 500 points on, x is the second draw of the
// seed, so every later spawn follows the seed as at any other score.
TEST_F(NormalStep, DifficultyValueIsDrawnOnlyBelowFiveHundredPoints) {
    struct Case {
        double score;
        bool difficulty_drawn;
    } cases[] = {{0, true}, {499, true}, {500, false}, {501, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        field.game().score = c.score;
        field.world.random().seed_with(77);
        rt::Random same(77);
        const double letter_value = static_cast<double>(same.irandom_range(0, 99999));
        const double difficulty_value = c.difficulty_drawn ? static_cast<double>(same.irandom_range(0, 9999)) : -1;
        pc->random_score_factor = -1;
        run_spawn_attempt(*pc, field.world, StepRules{});
        EXPECT_EQ(pc->random_number_index, letter_value);
        EXPECT_EQ(pc->random_score_factor, difficulty_value);
        EXPECT_EQ(pc->xspawn, static_cast<double>(same.irandom_range(100, 930)));
    }
}

// The word check runs on the last life too: with 3 strikes counted, and not
// from the fourth on.
TEST_F(NormalStep, WordCheckRunsWhileFewerThanFourStrikes) {
    for (const int strikes : {0, 3, 4}) {
        pc->strike = strikes;
        pc->check = 1;
        field.run(1);
        EXPECT_EQ(pc->check, strikes < 4 ? 0 : 1) << strikes << " strikes";
    }
}

TEST_F(NormalStep, GameOverAddsTheScoreEveryFrameAndStopsSpawningAndChecks) {
    field.write_save_text("[ads]\ntotal=7\n");
    pc->strike = 4;
    pc->time = 5;
    pc->check = 1;
    field.game().score = 20;
    field.run(3);
    // The score is added again in each game-over frame: 7 + 3 * 20 = 67 after three frames.
    EXPECT_EQ(field.saved("ads", "total", -1), 7 + 3 * 20);
    EXPECT_EQ(pc->time, 5) << "the timer stands still";
    EXPECT_EQ(tile_count(field.world), 0);
    EXPECT_EQ(pc->check, 1) << "no word check once the game is over";
    EXPECT_FALSE(field.world.exists(obj_flower)) << "the game-over block deactivates the flower";
}

TEST_F(NormalStep, RecordWrittenOnlyInThePlayRoomAndOnlyAboveTheBestRead) {
    pc->check = 1;  // the best read was 0, and so is the score
    field.run(1);
    EXPECT_FALSE(field.saved_exists("records", "0")) << "a mode gets a record only above 0";
    field.write_save_text("[records]\n0=100\n");
    pc->high_score = 100;
    struct Case {
        double score;
        double stored_after;
    } cases[] = {{100, 100}, {150, 150}, {120, 120}, {300, 300}};
    for (const Case& c : cases) {
        field.game().score = c.score;
        pc->check = 1;
        field.run(1);
        EXPECT_EQ(field.saved("records", "0", -1), c.stored_after) << c.score;
        EXPECT_EQ(pc->check, 0);
    }
    field.world.goto_room("rm_main");  // any other room, as the tutorial's
    field.run(1);
    auto* elsewhere = field.world.create_as<PlayController>(obj_spawner, 0, 0, 0);
    field.game().score = 999;
    run_record_write(*elsewhere, field.world);
    EXPECT_EQ(field.saved("records", "0", -1), 300);
}

TEST_F(NormalStep, DispatchRunsTheStepOfTheGlobalMode) {
    bool ran = false;
    set_play_script(field.game(), step_script_of_mode(0), [&](PlayController&, rt::World&) { ran = true; });
    field.run(1);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace game
