// The letter draw tables and the spawn delay: pure functions of the
// controller's fields and the score, tested by tables of cases.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "core/globals.h"
#include "core/play_scripts.h"
#include "support/play_field.h"

namespace game {
namespace {

// A bare world with no room and no tiles, enough for scripts that work from the controller's
// fields and the score. The game is shared with the world through set_app, so a score written
// through g is the one that run_time sees.
struct ScriptWorld {
    rt::World world;
    std::shared_ptr<Game> g = std::make_shared<Game>();
    PlayController pc;
    ScriptWorld() { world.set_app(g); }
};

struct SpawnCase {
    bool vowel;
    int difficulty;
    int value;
    char expected;
};

// A range includes its lower end and excludes its upper one: for an easy vowel 33338 is still E
// and 33339 is already A. The same value can give another kind at the other difficulty: 20000 is E
// at 0 but A at 1.
TEST(ScrSpawn, PicksTheKindWhoseRangeHoldsTheValue) {
    const SpawnCase cases[] = {
        {true, 0, 0, 'E'},      {true, 0, 33338, 'E'},  {true, 0, 33339, 'A'},
        {true, 0, 92760, 'I'},  {true, 0, 92761, 'U'},  {true, 0, 99999, 'U'},
        {true, 1, 19999, 'E'},  {true, 1, 20000, 'A'},  {true, 1, 99999, 'U'},
        {false, 0, 0, 'T'},     {false, 0, 14629, 'T'}, {false, 0, 14630, 'N'},
        {false, 0, 99879, 'Q'}, {false, 0, 99880, 'Z'}, {false, 0, 99999, 'Z'},
        {false, 0, 90883, 'Y'}, {false, 1, 57113, 'G'}, {false, 1, 57114, 'Y'},
        {false, 1, 57144, 'Y'}, {false, 1, 95239, 'Q'}, {false, 1, 95240, 'Z'},
        {false, 1, 0, 'T'},
    };
    ScriptWorld s;
    for (const SpawnCase& c : cases) {
        s.pc.spawn_vowel = c.vowel ? 1 : 0;
        s.pc.difficulty = c.difficulty;
        // run_spawn takes its value from this field, so the test can choose it directly instead of
        // looking for a seed that draws it.
        s.pc.random_number_index = c.value;
        run_spawn(s.pc, s.world);
        EXPECT_EQ(s.pc.spawn_index, letter_kind(c.expected))
            << "vowel " << c.vowel << " difficulty " << c.difficulty << " value " << c.value;
    }
}

// Every bound of both letter tables, as the draw must cut them: the value
// just below a kind's bound still gives that kind, the bound itself gives the
// next kind, and the last kind runs to 99999.
struct Bound {
    char kind;
    int easy, hard;  // difficulty 0 and 1; 0 marks the last kind
};

TEST(ScrSpawn, EveryBoundOfBothTablesEndsOneKindAndStartsTheNext) {
    // At difficulty 1 the five vowels share the 100000 values equally, 20000 each. At difficulty 0
    // they do not: E holds 33339 values and U the last 7239.
    const Bound vowels[] = {{'E', 33339, 20000}, {'A', 54774, 40000}, {'O', 74478, 60000},
                            {'I', 92761, 80000}, {'U', 0, 0}};
    // Y is drawn from this table, although is_consonant is false for it. The hard bounds go up in
    // steps of 4762; 21 such steps would reach 100002, so Z gets the 4760 values from 95240 to
    // 99999.
    const Bound consonants[] = {
        {'T', 14630, 4762},  {'N', 25534, 9524},  {'S', 35755, 14286}, {'H', 45600, 19048},
        {'R', 55272, 23810}, {'D', 62143, 28572}, {'L', 68646, 33334}, {'C', 73140, 38096},
        {'M', 77027, 42858}, {'W', 80840, 47620}, {'F', 84439, 52382}, {'G', 87694, 57114},
        {'Y', 90884, 61906}, {'P', 94000, 66668}, {'B', 96410, 71430}, {'V', 97990, 76192},
        {'K', 99237, 80954}, {'J', 99485, 85716}, {'X', 99727, 90478}, {'Q', 99880, 95240},
        {'Z', 0, 0}};
    ScriptWorld s;
    // Sets all three inputs on each call, so nothing is left over from the previous draw.
    auto draws = [&](bool vowel, int difficulty, int value) {
        s.pc.spawn_vowel = vowel ? 1 : 0;
        s.pc.difficulty = difficulty;
        s.pc.random_number_index = value;
        run_spawn(s.pc, s.world);
        return s.pc.spawn_index;
    };
    for (const bool vowel : {true, false}) {
        const Bound* table = vowel ? vowels : consonants;
        const std::size_t kinds = vowel ? std::size(vowels) : std::size(consonants);
        for (int difficulty = 0; difficulty <= 1; ++difficulty) {
            int from = 0;  // the first value of the current kind
            for (std::size_t k = 0; k < kinds; ++k) {
                // The last kind has no bound of its own and takes 100000, one past the largest
                // value. The checks then probe 99999 as its end.
                const int bound = k + 1 == kinds ? 100000 : difficulty == 0 ? table[k].easy : table[k].hard;
                SCOPED_TRACE(::testing::Message() << "vowel " << vowel << " difficulty " << difficulty
                                                  << " kind " << table[k].kind);
                EXPECT_EQ(draws(vowel, difficulty, from), letter_kind(table[k].kind));
                EXPECT_EQ(draws(vowel, difficulty, bound - 1), letter_kind(table[k].kind));
                // The next kind must begin exactly where this one ended, so the ranges are shown
                // to have neither gap nor overlap: E ends at 33338 and A is probed from 33339 to
                // 54773.
                from = bound;
            }
        }
    }
}

struct VtcCase {
    const char* name;
    std::string tiles;        // one tile per capital, the first of each kind oldest
    bool first_a_drains;
    double vowels, consonants;
    int spawn_vowel;
    double a_slot, y_slot;    // lettermax of A and of Y
};

// A vowel is due when there are more than two consonants per vowel, or no vowel at all: 4 to 2 is
// not enough, 5 to 2 is. Y stays out of both sums but still fills its own slot, so "YYYAEB" gives
// 2 vowels, 1 consonant and 3 for Y.
TEST(ScrVtc, CountsKindsByTheirFirstInstanceAndDecidesTheVowel) {
    const VtcCase cases[] = {
        {"no tile: a vowel is due", "", false, 0, 0, 1, 0, 0},
        {"2 vowels, 4 consonants: ratio 2, no vowel", "AEBCDF", false, 2, 4, 0, 1, 0},
        {"2 vowels, 5 consonants: ratio 2.5", "AEBCDFG", false, 2, 5, 1, 1, 0},
        {"Y is neither", "YYYAEB", false, 2, 1, 0, 1, 3},
        {"only Y: no vowel counted", "YY", false, 0, 0, 1, 0, 2},
        {"first A draining: no A counted", "AAEB", true, 1, 1, 0, 0, 0},
    };
    test_support::PlayField field;
    field.start();
    for (const VtcCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::Instance* i : field.world.all()) {
            if (is_letter_kind(i->kind)) field.world.destroy(*i);
        }
        double x = 100;
        for (const char kind : c.tiles) field.tile(kind, x += 5, 700);
        // The oldest tile stands for its whole kind. Once it drains, the second A is not counted
        // either, although it is live: only E remains as a vowel and the slot of A is 0.
        if (c.first_a_drains) {
            auto* first = field.world.first_as<LetterTile>(letter_kind('A'));
            first->kill = 1;
            first->letter = " ";
        }
        PlayController& pc = *field.controller();
        // No case expects 7, so a slot that run_vtc failed to reset would show up, above all where
        // 0 is expected.
        pc.lettermax.fill(7);
        run_vtc(pc, field.world);
        EXPECT_EQ(pc.vowel_count, c.vowels);
        EXPECT_EQ(pc.consonant_count, c.consonants);
        EXPECT_EQ(pc.spawn_vowel, c.spawn_vowel);
        EXPECT_EQ(pc.lettermax[static_cast<std::size_t>(letter_kind('A'))], c.a_slot);
        EXPECT_EQ(pc.lettermax[static_cast<std::size_t>(letter_kind('Y'))], c.y_slot);
    }
}

struct TimeCase {
    double score;
    int tiles;
    double juggle;
    double expected_time;
};

// At 500 points the base is 210 - 35 = 175. 8 to 12 tiles leave it alone, 4 halve it and 13 make
// it 262.5. With 30 tiles the result stops at 600, with none at 15. At score 0 the tile count does
// not matter: 0 and 30 tiles both give 140.
TEST(ScrTime, DelayFromScoreTileCountAndJuggle) {
    const TimeCase cases[] = {
        {0, 0, 0, 140},          {0, 30, 0, 140},      {0, 5, 10, 140.0 / 3},
        {500, 10, 0, 175},       {500, 4, 0, 87.5},    {500, 12, 0, 175},
        {500, 13, 0, 262.5},     {500, 30, 0, 600},    {500, 0, 0, 15},
        {500, 10, 5, 175 / 1.5}, {1000, 10, 0, 140},   {1200, 10, 0, 112},
        {1200, 20, 0, 560},      {2000, 10, 0, 15},    {5000, 40, 0, 15},
        {500, 8, 0, 175},        {500, 9, 0, 175},
    };
    ScriptWorld s;
    for (const TimeCase& c : cases) {
        s.g->score = c.score;
        // The delay goes by the sum of both counts, so any split will do. The second line takes
        // the remainder, so an odd number is kept whole: 13 becomes 6 and 7.
        s.pc.vowel_count = c.tiles / 2;
        s.pc.consonant_count = c.tiles - c.tiles / 2;
        s.pc.juggle = c.juggle;
        run_time(s.pc, s.world);
        EXPECT_DOUBLE_EQ(s.pc.time, c.expected_time)
            << "score " << c.score << " tiles " << c.tiles << " juggle " << c.juggle;
    }
}

TEST(ScrTime, ScoreZeroLeavesTheBaseDelayAlone) {
    ScriptWorld s;
    // A marker value: at score 0 run_time must not write timeto, even though it still sets time.
    s.pc.timeto = 77;
    run_time(s.pc, s.world);
    EXPECT_EQ(s.pc.timeto, 77);
    s.g->score = 50;  // 210 - 3.5 = 206.5: exact halves go to the even neighbour
    run_time(s.pc, s.world);
    EXPECT_EQ(s.pc.timeto, 206);
}

TEST(LetterClasses, YIsNeitherVowelNorConsonant) {
    for (char c = 'a'; c <= 'z'; ++c) {
        const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
        EXPECT_EQ(is_vowel(c), vowel) << c;
        EXPECT_EQ(is_consonant(c), !vowel && c != 'y') << c;
    }
    // A draining tile carries a blank as its letter, so a blank must belong to neither class.
    EXPECT_FALSE(is_vowel(' '));
    EXPECT_FALSE(is_consonant(' '));
}

// Slots 0 to 4 are filled in a new game and the rest are empty. Numbers just outside the table
// must answer false, so a caller may ask about any number without checking its range first.
TEST(PlayScriptTable, OnlyBuiltModesHaveSteps) {
    Game g;  // a new game has the shared scripts and mode 0's step
    for (int n = 0; n <= 4; ++n) EXPECT_TRUE(has_play_script(g, n)) << n;
    for (int n = 5; n < kPlayScriptCount; ++n) EXPECT_FALSE(has_play_script(g, n)) << n;
    EXPECT_FALSE(has_play_script(g, -1));
    EXPECT_FALSE(has_play_script(g, kPlayScriptCount));
    // A null function empties the slot, so the registration that follows has something to restore.
    set_play_script(g, scr_time, nullptr);
    register_core_play_scripts(g);
    EXPECT_TRUE(has_play_script(g, scr_time));
}

// The table belongs to its game: installing the modes in one leaves another as it was.
TEST(PlayScriptTable, EachGameHasItsOwn) {
    Game a, b;
    set_play_script(a, step_script_of_mode(kNormalMode), nullptr);
    EXPECT_FALSE(has_play_script(a, step_script_of_mode(kNormalMode)));
    EXPECT_TRUE(has_play_script(b, step_script_of_mode(kNormalMode)));
}

}  // namespace
}  // namespace game
