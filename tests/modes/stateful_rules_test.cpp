// The modes whose rules keep state from step to step: no repeats (13), the
// letter cycles (14, 42), the length cycle (40), and the spawn variants
// (random removal 5, allowed vowels 10 and 33, bursts 30). Boards are run by
// the step's parts: the game-over block and the mode state update as a step
// runs them, then a word check or a spawn attempt.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "support/mode_board.h"

namespace game {
namespace {

using test_support::bucket_cell;
using test_support::ModeBoard;

// What the tests expect in slot 0 of the accepted-word list after a step begins, and in word1 when
// the last word read was refused. It has seven letters, so a six-cell row can never spell it and
// it can't be mistaken for a word laid on the board.
const std::string kMarker = "nulllly";

// The state work at the start of a step: the game-over block (or the mode's
// own), then the mode state update.
void begin_step(ModeBoard& b, int mode) {
    // A mode's own game-over block replaces the common one, so exactly one of the two runs. The
    // state update is optional: a mode without one gets the block alone.
    const StepRules& rules = ModeBoard::rules_of(mode);
    b.field.game().mode = mode;
    if (rules.game_over_block) {
        rules.game_over_block(*b.pc(), b.field.world);
    } else {
        run_game_over_block(*b.pc(), b.field.world);
    }
    if (rules.mode_state_update) rules.mode_state_update(*b.pc(), b.field.world);
}

// A fresh board with the given rows, checked by the rules of `mode`.
void check_rows(ModeBoard& b, int mode, const std::string& row1, const std::string& row2) {
    // Clearing removes the tiles of the previous check but leaves the mode state in place, which
    // is what lets a trace carry its list, index or step from one check to the next. The score
    // read afterwards belongs to this check alone: the first trace expects 36 and then 14, not 50.
    b.clear();
    b.lay(row1, row2);
    b.check(mode);
}

// Returned by reference, because tests both read the state and plant values in it before a step.
ModeState& state(ModeBoard& b) { return b.pc()->mode_state; }

// ---------------------------------------------------------------- no repeats

struct RepeatCheck {
    // One expected board. The fate strings have one character per cell: k where the tile was taken
    // with an accepted word, l where a tile was left, and a blank where no tile lay. "cats" with
    // only "cat" new therefore reads "kkkl  ".
    const char* row1;
    const char* row2;
    double score;
    const char* fate1;
    const char* fate2;
    // Slots are compared by position, gaps included. With n slots in use, a row 1 word goes to
    // index n + 1 and a row 2 word to n + 2, and the skipped slots stay empty. For "hen" in both
    // rows with n = 10, row 1 writes index 11, the size becomes 12, and row 2 then writes index
    // 14, leaving 15 slots.
    std::vector<std::string> list;  // the accepted-word slots after the check
};

// A sequence of checks that share one board, so the list expected after each check is the starting
// point of the next.
struct RepeatTrace {
    const char* name;
    std::vector<RepeatCheck> checks;  // each one in a step of its own
};

class NoRepeatsTrace : public ::testing::TestWithParam<RepeatTrace> {};

// The board is created once, outside the loop, so accepted words pile up over the whole trace. A
// wrong slot early on would also shift the indexes expected later, so the first failing check is
// the one to look at.
TEST_P(NoRepeatsTrace, SlotsAndScoresCheckByCheck) {
    ModeBoard b;
    // "cats" holds "cat", which holds "at", so a refused long word can fall through to a shorter
    // one that is still new.
    b.use_words({"at", "cat", "dog", "hen", "cats"});
    const RepeatTrace& t = GetParam();
    for (std::size_t n = 0; n < t.checks.size(); ++n) {
        const RepeatCheck& c = t.checks[n];
        SCOPED_TRACE(::testing::Message() << t.name << ", check " << n + 1 << " '" << c.row1 << "' '" << c.row2 << "'");
        // The step puts the marker in slot 0 before the check, so n is 1 and not 0 when the first
        // word is accepted. That is why the first row 1 word lands at index 2 and the first row 2
        // word at index 3.
        begin_step(b, 13);
        check_rows(b, 13, c.row1, c.row2);
        EXPECT_EQ(b.score(), c.score);
        EXPECT_EQ(b.fate(1), c.fate1);
        EXPECT_EQ(b.fate(2), c.fate2);
        EXPECT_EQ(state(b).accepted_words, c.list);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NoRepeats, NoRepeatsTrace,
    ::testing::Values(
        RepeatTrace{"row 1 then row 2, repeats and the words inside them",
                    {
                        // first word, row 1: index n + 1 = 2
                        {"cats  ", "", 36, "kkkk  ", "      ", {kMarker, "", "cats"}},
                        // the long word refused, the shorter one inside it new
                        {"cats  ", "", 14, "kkkl  ", "      ", {kMarker, "", "cats", "", "cat"}},
                        // both refused, a two-letter word further inside still new
                        {"cats  ", "", 5, "lkkl  ", "      ", {kMarker, "", "cats", "", "cat", "", "at"}},
                        // row 2: index n + 2
                        {"    at", "dog   ", 14, "    ll", "kkk   ",
                         {kMarker, "", "cats", "", "cat", "", "at", "", "", "dog"}},
                        // one new word in both rows of a window: both accepted, the list grows by 5
                        {"hen   ", "hen   ", 28, "kkk   ", "kkk   ",
                         {kMarker, "", "cats", "", "cat", "", "at", "", "", "dog", "", "hen", "", "", "hen"}},
                        {"   hen", "hen   ", 0, "   lll", "lll   ",
                         {kMarker, "", "cats", "", "cat", "", "at", "", "", "dog", "", "hen", "", "", "hen"}},
                    }},
        RepeatTrace{"row 2 first",
                    {
                        {"", "cat   ", 14, "      ", "kkk   ", {kMarker, "", "", "cat"}},
                        // refused in row 1 too, the word inside it new: n = 4, index 5
                        {"cat   ", "", 5, "lkk   ", "      ", {kMarker, "", "", "cat", "", "at"}},
                    }},
        RepeatTrace{"one new word twice in row 1: the later window already sees it",
                    {
                        {"dogdog", "", 14, "kkklll", "      ", {kMarker, "", "dog"}},
                    }}),
    [](const ::testing::TestParamInfo<RepeatTrace>& p) { return "Trace" + std::to_string(p.index); });

// Follows slot 0 from a new game through four steps. The marker overwrites whatever the slot holds
// and is not inserted in front of it, so later slots keep their places.
TEST(NoRepeats, TheMarkerFillsSlotZeroAtTheStartOfEveryStep) {
    ModeBoard b;
    b.use_words({"at", "dog"});
    EXPECT_TRUE(state(b).accepted_words.empty()) << "a new game has no list";
    begin_step(b, 13);
    EXPECT_EQ(state(b).accepted_words, std::vector<std::string>{kMarker}) << "the marker makes it one slot";
    // A real word is planted in slot 0 to show that it is lost there. Three slots are then in use,
    // so when "at" is accepted again it goes to index 4, which is the order the overlay text at
    // the end shows.
    state(b).accepted_words = {"at", "", "dog"};
    begin_step(b, 13);
    EXPECT_EQ(state(b).accepted_words, (std::vector<std::string>{kMarker, "", "dog"}));
    check_rows(b, 13, "    at", "");
    EXPECT_EQ(b.score(), 5) << "a word only in slot 0 was overwritten: it is new again";
    begin_step(b, 13);
    // A refused word reads as the marker; in the last window it is what word1 keeps.
    check_rows(b, 13, "    at", "");
    EXPECT_EQ(b.pc()->word1, kMarker);
    EXPECT_EQ(b.score(), 0);
    EXPECT_EQ(modevar_text(state(b)), "[nulllly,,dog,,at]") << "the overlay shows every slot";
}

// The emptying is tied to the creation of the lose screen, not to the strike count alone. The
// three cases separate the two: no screen, a screen made by this step, and a screen that was there
// before it.
TEST(NoRepeats, TheListIsEmptiedOnceWhenTheGameOverScreenIsCreated) {
    struct Case {
        const char* name;
        double strike;
        bool screen_before;
        std::vector<std::string> after_first, after_second;
    } cases[] = {
        {"strike 3: play goes on", 3, false, {kMarker, "", "cat"}, {kMarker, "", "cat"}},
        {"strike 4: the step creating the screen empties it", 4, false, {}, {kMarker}},
        {"strike 4 with the screen already there", 4, true, {kMarker, "", "cat"}, {kMarker, "", "cat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeBoard b;
        // The kind is registered by hand so that both the test and the game-over block can create
        // an instance of it on this board.
        b.field.world.kinds().add<rt::Instance>(obj_lose_screen, "obj_lose_screen");
        b.use_words({"cat"});
        // One word is accepted before the strike is set, so there is something to lose and an
        // untouched list can be told from an emptied one.
        begin_step(b, 13);
        check_rows(b, 13, "cat", "");
        ASSERT_EQ(state(b).accepted_words, (std::vector<std::string>{kMarker, "", "cat"}));
        if (c.screen_before) b.field.world.create(obj_lose_screen, 540, 960, 0);
        b.pc()->strike = c.strike;
        // In the step that creates the screen the list ends with no slots at all, not even the
        // marker. The step after it finds the screen in place, empties nothing and only puts the
        // marker back.
        begin_step(b, 13);
        EXPECT_EQ(state(b).accepted_words, c.after_first);
        EXPECT_EQ(b.field.world.exists(obj_lose_screen), c.strike > 3);
        begin_step(b, 13);
        EXPECT_EQ(state(b).accepted_words, c.after_second);
    }
}

// ------------------------------------------------------------ letter cycles

TEST(LetterCycle, TheLetterInForceHeldAnywhereOrFirst) {
    // The two modes differ only in where the letter must stand: mode 14 takes a word that holds it
    // anywhere, mode 42 only one that begins with it. At index 19 the letter is t, so "at" passes
    // in 14 and fails in 42, while "toe" passes in both.
    struct Case {
        int index;  // before the step
        const char* word;
        bool in_14, in_42;
    } cases[] = {
        {0, "at", true, true},   {0, "cab", true, false}, {0, "dog", false, false},
        {2, "cat", true, true},  {2, "act", true, false}, {2, "at", false, false},
        {19, "at", true, false}, {19, "toe", true, true}, {25, "zoo", true, true},
        {25, "adz", true, false},
    };
    for (int mode : {14, 42}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", index " << c.index << ", " << c.word);
            ModeBoard b;
            b.use_words({"at", "cab", "cat", "dog", "act", "toe", "zoo", "adz"});
            // Set before the step begins, because the step derives the letter from the index: 0
            // gives a, 19 gives t, 25 gives z.
            state(b).cycle_index = c.index;
            begin_step(b, mode);
            EXPECT_EQ(state(b).cycle_letter, std::string(1, static_cast<char>('a' + c.index)));
            check_rows(b, mode, c.word, "");
            const bool accepted = mode == 14 ? c.in_14 : c.in_42;
            EXPECT_EQ(b.score() > 0, accepted);
            // Only an accepted word moves the index. From 25 it goes to 26 here and stays there,
            // since the wrap belongs to the start of the next step.
            EXPECT_EQ(state(b).cycle_index, c.index + (accepted ? 1 : 0));
        }
    }
}

// The letter and the index are listed apart because they drift within a step: accepted words raise
// the index at once, while the letter holds until a new step begins. The index after a check can
// therefore be past 25.
struct CycleCheck {
    bool new_step;  // a step begins before this check
    const char* row1;
    const char* row2;
    const char* letter;  // in force during the check
    double score;
    int index_after;
};

struct CycleTrace {
    const char* name;
    int start_index;
    std::vector<CycleCheck> checks;
};

// The parameter pairs a mode with a trace, so each trace is run once in mode 14 and once in mode
// 42.
class LetterCycleTrace : public ::testing::TestWithParam<std::tuple<int, CycleTrace>> {};

// Each accepted word adds one to the index, even when two are accepted in one check. In the first
// trace "at" and "an" both pass under a, the index goes from 0 to 2, and the next step asks for c
// without ever asking for b.
TEST_P(LetterCycleTrace, IndexAndLetterCheckByCheck) {
    const auto& [mode, t] = GetParam();
    ModeBoard b;
    b.use_words({"at", "an", "be", "by", "ye", "cab", "zap", "zoo", "yak", "yes"});
    state(b).cycle_index = t.start_index;
    for (std::size_t n = 0; n < t.checks.size(); ++n) {
        const CycleCheck& c = t.checks[n];
        SCOPED_TRACE(::testing::Message() << "mode " << mode << ", " << t.name << ", check " << n + 1);
        // Without a new step the letter must stay as it was. In the trace from 25, "zap" leaves
        // index 26; the next step wraps it to 0 but keeps z, so "at" is refused, and "zoo" in that
        // same step still passes and moves the index to 1. The step after that asks for b.
        if (c.new_step) begin_step(b, mode);
        EXPECT_EQ(state(b).cycle_letter, c.letter);
        check_rows(b, mode, c.row1, c.row2);
        EXPECT_EQ(b.score(), c.score);
        EXPECT_EQ(state(b).cycle_index, c.index_after);
    }
}

// The words begin with the letter, so both modes follow the same trace.
INSTANTIATE_TEST_SUITE_P(
    LetterCycle, LetterCycleTrace,
    ::testing::Combine(
        ::testing::Values(14, 42),
        ::testing::Values(
            CycleTrace{"the first letter is a; two words skip b",
                       0,
                       {
                           {true, "at", "an", "a", 10, 2},
                           {true, "be", "", "c", 0, 2},  // nothing accepted: the letter stays
                           {true, "cab", "", "c", 14, 3},
                       }},
            CycleTrace{"one word at z: the wrap step still asks for z",
                       25,
                       {
                           {true, "zap", "", "z", 14, 26},
                           {true, "at", "", "z", 0, 0},
                           {false, "zoo", "", "z", 14, 1},
                           {true, "be", "", "b", 5, 2},
                       }},
            CycleTrace{"three words at y: index 27, wrapped, y kept one more step",
                       24,
                       {
                           {true, "yak ye", "yes", "y", 33, 27},
                           {true, "at", "", "y", 0, 0},
                           {true, "at", "", "a", 5, 1},
                       }})),
    [](const ::testing::TestParamInfo<std::tuple<int, CycleTrace>>& p) {
        // The name is built from the mode and the start index, and googletest needs unique names
        // within a suite, so two traces must not share a start index.
        return "Mode" + std::to_string(std::get<0>(p.param)) + "From" + std::to_string(std::get<1>(p.param).start_index);
    });

// Checks which kind becomes due. While no tile of the index's letter is counted, that letter is
// forced; once one is counted, the draw must match the normal game's for the same seed.
TEST(LetterCycle, TheSpawnBiasForcesTheTileOfTheIndexWhileNoneIsCounted) {
    struct Case {
        int index;  // before the step
        const char* parked;
        char forced;  // 0: the ordinary draw
    } cases[] = {
        {0, "", 'A'}, {7, "", 'H'}, {25, "", 'Z'},
        {26, "", 'A'},  // wrapped by the update: A, while the letter is still z
        {7, "EH", 0},
    };
    // The due kind of one attempt on a fresh board, the world's draws seeded.
    auto due_kind = [](int mode, const Case& c, unsigned long long seed, int* tiles_of_forced) {
        // A fresh board per call keeps the runs independent. The seed is set after the parked
        // tiles are placed, so two calls with the same case and seed start the step from the same
        // point in the random sequence, whatever the setup drew.
        ModeBoard b;
        b.use_words({"at"});
        b.park(c.parked);
        b.field.world.random().seed_with(seed);
        state(b).cycle_index = c.index;
        // The step has to come before the attempt: its update wraps index 26 to 0, and the bias
        // reads the wrapped index. This is why that case expects A although the letter in force is
        // still z.
        begin_step(b, mode);
        b.spawn_attempt(mode);
        if (tiles_of_forced && c.forced) *tiles_of_forced = b.tiles_of(c.forced);
        return b.pc()->spawn_index;
    };
    for (int mode : {14, 42}) {
        for (const Case& c : cases) {
            // Several seeds, so that a forced letter is not mistaken for a lucky ordinary draw.
            for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
                SCOPED_TRACE(::testing::Message() << "mode " << mode << ", index " << c.index << ", parked '"
                                                  << c.parked << "', seed " << seed);
                int tiles = 0;
                const rt::KindId kind = due_kind(mode, c, seed, &tiles);
                if (c.forced) {
                    EXPECT_EQ(kind, letter_kind(c.forced));
                    // Exactly one tile of the forced letter shows that the attempt really created
                    // it and did not merely choose its kind.
                    EXPECT_EQ(tiles, 1);
                } else {
                    EXPECT_EQ(kind, due_kind(0, c, seed, nullptr)) << "H is counted: as in the normal game";
                }
            }
        }
    }
}

// ------------------------------------------------------------- length cycle

struct LengthCheck {
    bool new_step;
    const char* row1;
    const char* row2;
    double score;
    const char* fate1;
    const char* fate2;
    // The length asked for is this value plus 2, so 0 asks for two letters and 4 for six. Each
    // accepted word adds one. It can read 5 after a check, and the next step turns that into 0.
    int step_after;
};

struct LengthTrace {
    const char* name;
    int start_step;
    std::vector<LengthCheck> checks;
};

class LengthCycleTrace : public ::testing::TestWithParam<LengthTrace> {};

// Unlike the cycle letter, the length moves on within a check. With "catdog" at step 1, "cat" is
// accepted and raises the step to 2, so "dog" is refused because four letters are now needed. Two
// words in the two rows of one window share one reading of the gate, so "at" over "an" both pass
// and add 2.
TEST_P(LengthCycleTrace, StepCheckByCheck) {
    const LengthTrace& t = GetParam();
    ModeBoard b;
    b.use_words({"at", "an", "cat", "dog", "cats", "dogs", "lemon", "melon", "planet"});
    // Planted before the first step begins, so that a trace can start near the wrap without
    // playing through the shorter lengths.
    state(b).length_step = t.start_step;
    for (std::size_t n = 0; n < t.checks.size(); ++n) {
        const LengthCheck& c = t.checks[n];
        SCOPED_TRACE(::testing::Message() << t.name << ", check " << n + 1 << " '" << c.row1 << "' '" << c.row2 << "'");
        if (c.new_step) begin_step(b, 40);
        check_rows(b, 40, c.row1, c.row2);
        EXPECT_EQ(b.score(), c.score);
        EXPECT_EQ(b.fate(1), c.fate1);
        EXPECT_EQ(b.fate(2), c.fate2);
        EXPECT_EQ(state(b).length_step, c.step_after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LengthCycle, LengthCycleTrace,
    ::testing::Values(
        LengthTrace{"one window a check: the gate is read as each window starts",
                    0,
                    {
                        {true, "at at ", "", 5, "kk ll ", "      ", 1},
                        {true, "catdog", "", 14, "kkklll", "      ", 2},
                        {true, "at    ", "", 0, "ll    ", "      ", 2},  // nothing accepted: the step stays
                        {true, "cats  ", "", 36, "kkkk  ", "      ", 3},
                    }},
        LengthTrace{"both rows of a window add two",
                    0,
                    {
                        {true, "at", "an", 10, "kk    ", "kk    ", 2},
                        {true, "cat", "", 0, "lll   ", "      ", 2},  // four letters are compared now
                        {false, "cats", "", 36, "kkkk  ", "      ", 3},
                        {true, "lemon", "melon", 132, "kkkkk ", "kkkkk ", 5},
                        {true, "at", "", 5, "kk    ", "      ", 1},  // 5 wrapped to 0 by the step
                    }},
        LengthTrace{"from six letters back to two",
                    4,
                    {
                        {true, "planet", "", 105, "kkkkkk", "      ", 5},
                        {true, "dog", "", 0, "lll   ", "      ", 0},
                        {false, "an", "", 5, "kk    ", "      ", 1},
                    }}),
    [](const ::testing::TestParamInfo<LengthTrace>& p) { return "Trace" + std::to_string(p.index); });

// ------------------------------------------- the lookup against the full scan

// Everything a check leaves that the next check or the overlay can see.
std::string outcome(ModeBoard& b) {
    // Both boards are reduced to one string, so a single comparison covers score, tile fates, last
    // words and carried state, and a failure prints the two side by side. The comma after each
    // slot keeps empty slots visible, so a word stored at the wrong index shows up as a
    // difference.
    const ModeState& s = state(b);
    std::string out = std::to_string(b.score()) + "|" + b.fate(1) + "|" + b.fate(2) + "|" + b.pc()->word1 +
                      "|" + b.pc()->word2 + "|";
    for (const std::string& slot : s.accepted_words) out += slot + ",";
    return out + "|" + std::to_string(s.cycle_index) + "|" + s.cycle_letter + "|" + std::to_string(s.length_step);
}

class StatefulFastCheck : public ::testing::TestWithParam<int> {};

// Two boards get the same steps and rows, one with the normal lookup and one with the literal
// scan, and must agree after each check. Their state is never reset between rounds, so a
// difference in the list, index or length is caught as well as one in the score.
TEST_P(StatefulFastCheck, FindsWhatTheLiteralScanFindsWithTheStateCarried) {
    const int mode = GetParam();
    // Static, so the list is read once and shared by the runs of the four modes.
    static const std::vector<std::string> real = test_support::real_word_list();
    // The blocks below are index ranges into this list, so a list of another length would give
    // wrong words or reads past its end. The test stops here in that case.
    ASSERT_EQ(real.size(), static_cast<std::size_t>(kWordListLines));
    // Real words of the searched blocks, by length and by letter.
    std::vector<std::string> by_length[7];
    std::map<char, std::vector<std::string>> holding, beginning;
    // Blocks are half-open: begin is included and end is not. Only lengths 2 to 6 are taken, which
    // also keeps the index within by_length.
    for (int length = 2; length <= 6; ++length) {
        for (int e = kBlocks[length].begin; e < kBlocks[length].end; ++e) {
            const std::string& w = real[static_cast<std::size_t>(e)];
            by_length[length].push_back(w);
            beginning[w[0]].push_back(w);
            // Going through a set files a word once under each distinct letter, so "zoo" appears
            // once under o and is not drawn twice as often.
            for (char c : std::set<char>(w.begin(), w.end())) holding[c].push_back(w);
        }
    }

    ModeBoard fast, literal;
    fast.use_list(real);
    literal.use_list(real);
    literal.field.game().words.set_literal_scan(true);

    // The seed is fixed for each mode and the draws use plain remainders, so a failing check comes
    // back with the same rows on the next run.
    std::mt19937 rng(static_cast<unsigned>(7000 + mode));
    auto one_of = [&](const std::vector<std::string>& words) -> const std::string& {
        // The list must not be empty, since its size is the divisor. The letter lists are tested
        // for that before they are passed in.
        return words[rng() % words.size()];
    };
    std::vector<std::string> laid;  // earlier words, for repeats
    // A word the mode's state asks for, most of the time.
    auto next_word = [&]() -> std::string {
        // Only the fast board's state is read. That is enough because the two outcomes were
        // asserted equal after the previous check, so the other board asks for the same thing.
        const ModeState& s = state(fast);
        const bool fits = rng() % 10 < 7;
        const char letter = s.cycle_letter.empty() ? 'a' : s.cycle_letter[0];
        // Two times in five, mode 13 lays an earlier word again, so refusals and the shorter words
        // inside refused ones come up often.
        if (mode == 13 && !laid.empty() && rng() % 5 < 2) return laid[rng() % laid.size()];
        if (fits && mode == 14 && !holding[letter].empty()) return one_of(holding[letter]);
        if (fits && mode == 42 && !beginning[letter].empty()) return one_of(beginning[letter]);
        // The array ends at length 6, so step 4 is the last that can be looked up: 4 + 2 = 6. A
        // step of 5 falls through to a random length.
        if (fits && mode == 40 && s.length_step <= 4) return one_of(by_length[s.length_step + 2]);
        return one_of(by_length[2 + rng() % 5]);
    };
    // The word somewhere in the row, perhaps a second one after it, the odd
    // blank or stray letter.
    auto random_row = [&] {
        std::string row(6, ' ');
        const std::string word = next_word();
        laid.push_back(word);
        // The start is drawn so that the word fits: a four-letter word has 7 - 4 = 3 possible
        // starts, columns 0 to 2.
        const std::size_t at = rng() % (7 - word.size());
        row.replace(at, word.size(), word);
        if (6 - word.size() - at >= 2 && rng() % 2 == 0) {
            const std::string second = next_word();
            // The second word is set against the right edge and dropped if it doesn't fit the
            // cells left. With "at" in columns 0 and 1, a three-letter word takes columns 3 to 5,
            // and a four-letter word touches the first one.
            if (second.size() <= 6 - word.size() - at) row.replace(6 - second.size(), second.size(), second);
        }
        for (char& c : row) {
            // Each cell has one chance in 14 of being blanked and one in 14 of a random letter.
            // This breaks some words and forms others, so a word noted as laid was not necessarily
            // accepted.
            const auto r = rng() % 14;
            if (r == 0) c = ' ';
            if (r == 1) c = static_cast<char>('a' + rng() % 26);
        }
        return row;
    };

    int scored = 0;
    for (int n = 0; n < 250; ++n) {
        // A letter that begins none of the words drawn here would hold mode
        // 42 for good, so both boards are moved on past it alike.
        const int index = state(fast).cycle_index;
        // Indexes above 25 are left out because they stand for no letter until the step wraps
        // them.
        const bool stuck = mode == 42 && index >= 0 && index <= 25 && beginning[static_cast<char>('a' + index)].empty();
        for (ModeBoard* b : {&fast, &literal}) {
            if (stuck) state(*b).cycle_index += 1;
            begin_step(*b, mode);
        }
        const std::string row1 = random_row();
        // About one round in six has the same row twice, so a word new to the list often meets
        // itself in both rows of a window.
        const std::string row2 = rng() % 6 == 0 ? row1 : random_row();
        for (ModeBoard* b : {&fast, &literal}) check_rows(*b, mode, row1, row2);
        // A fatal assertion, because once the carried states differ each later round would fail
        // too and hide the first cause.
        ASSERT_EQ(outcome(fast), outcome(literal))
            << "mode " << mode << ", check " << n + 1 << " rows '" << row1 << "' '" << row2 << "'";
        scored += fast.score() > 0;
    }
    EXPECT_GT(scored, 80) << "most boards should score, or the state hardly moves";
}

INSTANTIATE_TEST_SUITE_P(StatefulModes, StatefulFastCheck, ::testing::Values(13, 14, 42, 40));

// ----------------------------------------------------------- spawn variants

TEST(SpawnVariantRemoval, OnlyAboveTheThresholdAndOnlyWithATile) {
    struct Case {
        // The threshold is strict: 90000 removes nothing and 90001 does.
        double index;
        bool tile;
        bool removed;
    } cases[] = {
        {0, true, false}, {90000, true, false}, {90001, true, true}, {99999, true, true}, {95000, false, false},
    };
    const StepRules& rules = ModeBoard::rules_of(5);
    ASSERT_TRUE(rules.random_removal);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.index << (c.tile ? ", a tile" : ", no tile"));
        ModeBoard b;
        b.field.world.create(obj_rain_drop, 500, 500, 0);  // not a tile: never taken
        // The pointer stays null in the case without a tile. The check on removed_tile below reads
        // its id only where a removal is expected, and those cases do have a tile.
        LetterTile* t = c.tile ? b.field.tile('Q', 400, 600) : nullptr;
        b.pc()->random_number_index = c.index;
        rules.random_removal(*b.pc(), b.field.world);
        EXPECT_EQ(state(b).removed_tile, c.removed ? t->id : 0);
        if (t) {
            EXPECT_EQ(t->kill, c.removed ? 1 : 0);
        }
    }
}

TEST(SpawnVariantRemoval, TheCellsUnderTheTileShowEmptyAndKeepTheirLetter) {
    ModeBoard b;
    b.lay("  q   ", "");
    // Columns count from 1 here, so the third character of the row lies over cell 3. Its letter is
    // written by hand to give the removal something it could wrongly clear.
    Cell* under = b.field.cell(bucket_cell(1, 3));
    Cell* beside = b.field.cell(bucket_cell(1, 4));
    under->letter = "q";
    // The neighbour is given the frame of a filled cell, so the test can see that only the cell
    // under the tile is reset.
    beside->frame = 1;
    b.pc()->random_number_index = 95000;
    ModeBoard::rules_of(5).random_removal(*b.pc(), b.field.world);
    EXPECT_EQ(b.fate(1), "  k   ");
    EXPECT_EQ(under->frame, 0);
    EXPECT_EQ(under->letter, "q") << "the next sync pass clears it";
    EXPECT_EQ(beside->frame, 1);
}

TEST(SpawnVariantRemoval, EachKindInPlayIsEquallyLikelyThenTheNearestOfIt) {
    // One A against two E far apart: by kind, A half the time and each E a quarter.
    ModeBoard b;
    LetterTile* a = b.field.tile('A', 540, 960);
    LetterTile* e1 = b.field.tile('E', 100, 100);
    LetterTile* e2 = b.field.tile('E', 980, 1820);
    // The tiles are kept still so the geometry stays the same for all the tries. The two E lie at
    // opposite corners, equally far from the centre at 540, 960, so neither is favoured.
    for (LetterTile* t : {a, e1, e2}) t->vspeed = t->hspeed = 0;
    std::map<rt::InstanceId, int> taken;
    constexpr int kTries = 600;
    for (int n = 0; n < kTries; ++n) {
        // The index is set above the threshold before each call so that each try removes
        // something. Tiles are only marked and not destroyed here, so the same three can be taken
        // again.
        b.pc()->random_number_index = 99000;
        ModeBoard::rules_of(5).random_removal(*b.pc(), b.field.world);
        taken[state(b).removed_tile] += 1;
    }
    // Exactly three ids also means that no try ended with 0, the value for no removal. The bounds
    // below are 60 either way: 240 to 360 for A and 90 to 210 for each E.
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_NEAR(taken[a->id], kTries / 2, kTries / 10);
    EXPECT_NEAR(taken[e1->id], kTries / 4, kTries / 10);
    EXPECT_NEAR(taken[e2->id], kTries / 4, kTries / 10);
}

TEST(SpawnVariantRemoval, AHeldTileCanBeTakenAndThenNoLongerFollowsTheTouch) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "not removed");
        ModeBoard b;
        LetterTile* held = b.field.tile('M', 300, 600);
        b.park("R");  // another tile, so a removal that passed over held tiles would still end
        const long f = b.field.next_frame();
        rt::InputScript s;
        s.down(f, 300, 600);
        b.field.run_script(s);
        ASSERT_EQ(held->grab, 1);
        if (removed) {
            // Two kinds are in play, so each try takes the held tile about half the time. Sixty
            // misses in a row would be next to impossible unless held tiles were passed over.
            for (int tries = 0; tries < 60 && state(b).removed_tile != held->id; ++tries) {
                b.pc()->random_number_index = 95000;
                ModeBoard::rules_of(5).random_removal(*b.pc(), b.field.world);
            }
            ASSERT_EQ(state(b).removed_tile, held->id) << "the held tile is never taken";
        }
        s.move(f + 1, 700, 900);
        b.field.run_script(s);
        // The touch goes from x 300 to 700. A tile that still follows it ends beyond 600, and one
        // that was let go stays short of that.
        EXPECT_EQ(held->x > 600, !removed) << "x " << held->x;
    }
}

TEST(SpawnVariantVowels, ADueVowelFallsOnlyIfItIsOneOfTheModesWhateverItsCount) {
    struct Case {
        int mode;
        const char* allowed;
    } cases[] = {{10, "AE"}, {33, "UOI"}};
    for (const Case& c : cases) {
        const StepRules& rules = ModeBoard::rules_of(c.mode);
        ASSERT_TRUE(rules.vowel_cap) << c.mode;
        ModeBoard b;
        PlayController& pc = *b.pc();
        for (char v : std::string("AEIOU")) {
            // The same answer is expected for none, one and nine counted, which shows that the
            // rule looks only at which vowel is due and not at how many are in play.
            for (double counted : {0.0, 1.0, 9.0}) {
                pc.spawn_index = letter_kind(v);
                // The counts are cleared first, so what was set for the previous vowel does not
                // carry over into this round.
                pc.lettermax.fill(0);
                pc.lettermax[static_cast<std::size_t>(letter_kind(v))] = counted;
                pc.vowel_count = counted;
                const bool allowed = std::string(c.allowed).find(v) != std::string::npos;
                EXPECT_EQ(rules.vowel_cap(pc), allowed) << "mode " << c.mode << ", " << v << " counted " << counted;
            }
        }
    }
}

// The kinds a run of spawn attempts creates from one board (each new tile
// taken away again), with the world's draws seeded alike.
std::multiset<char> created_kinds(int mode, const std::string& parked, int attempts) {
    ModeBoard b;
    b.park(parked);
    b.field.world.random().seed_with(4242);
    std::multiset<char> kinds;
    for (int n = 0; n < attempts; ++n) {
        b.spawn_attempt(mode);
        for (rt::Instance* i : b.field.world.all()) {
            // A new tile is recognised by its height, y 115, before it has moved. Removing it at
            // once leaves only the parked tiles, so each attempt faces the same counts as the
            // first.
            if (is_letter_kind(i->kind) && i->y == 115) {
                kinds.insert(static_cast<LetterTile*>(i)->glyph());
                b.field.world.destroy(*i);
            }
        }
    }
    return kinds;
}

TEST(SpawnVariantVowels, VowelsDueOnlyTheModesOnesFallAndConsonantsAsInTheNormalGame) {
    // 4 vowels (one kind), 16 consonants: a vowel is due, and the normal cap
    // would refuse the parked kind.
    const std::string consonants = "BCDFGHJKLMNPQRST";
    struct Case {
        int mode;
        const char* parked_vowels;
        const char* allowed;
    } cases[] = {{10, "AAAA", "AE"}, {33, "OOOO", "UOI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::multiset<char> made = created_kinds(c.mode, c.parked_vowels + consonants, 300);
        const std::multiset<char> normal = created_kinds(0, c.parked_vowels + consonants, 300);
        EXPECT_GT(made.size(), 30u);
        EXPECT_GT(made.count(c.parked_vowels[0]), 0u) << "however many of it are in play";
        EXPECT_EQ(normal.count(c.parked_vowels[0]), 0u) << "the normal cap refuses it";
        // This also rules out consonants: with a vowel due, a consonant among the created kinds
        // would not be found in the allowed string.
        for (char k : made) EXPECT_NE(std::string(c.allowed).find(k), std::string::npos) << k;
        // Each allowed vowel must turn up at least once in the 300 attempts, so a rule that let
        // only one of them through would fail.
        for (char k : std::string(c.allowed)) EXPECT_GT(made.count(k), 0u) << k;
        // Two vowels of two kinds against 2 T: consonants due, the normal limit.
        EXPECT_EQ(created_kinds(c.mode, "AETT", 200), created_kinds(0, "AETT", 200));
        EXPECT_EQ(created_kinds(c.mode, "AETT", 200).count('T'), 0u);
    }
}

// The update arms a burst when vowels and consonants together are below ten, the score is above 0
// and the game is not over. While a burst runs, the timer is set to 0 on each frame, which makes a
// spawn attempt due.
TEST(SpawnVariantBurst, ArmsBelowTenCountedWithAScoreAndCountsDown) {
    struct Case {
        const char* name;
        double strike, vowels, consonants, score;
        int left_before;
        // Arming leaves 11 because the arming frame itself already forces an attempt, which makes
        // 12 in all. Arming again during a burst starts the count afresh and does not add to it: 7
        // becomes 11, not 18.
        int left_after;
        bool forced;  // time set to 0
    } cases[] = {
        {"9 counted: armed", 0, 4, 5, 10, 0, 11, true},
        {"10 counted: not armed", 0, 5, 5, 10, 0, 0, false},
        {"score 0: never", 0, 0, 0, 0, 0, 0, false},
        {"running: one fewer", 0, 10, 10, 10, 5, 4, true},
        {"the last forced attempt", 0, 10, 10, 10, 1, 0, true},
        {"armed again while running", 0, 2, 1, 10, 7, 11, true},
        {"strike 3: still in play", 3, 0, 0, 10, 0, 11, true},
        {"game over: frozen", 4, 0, 0, 10, 5, 5, false},
    };
    const StepRules& rules = ModeBoard::rules_of(30);
    ASSERT_TRUE(rules.mode_state_update);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeBoard b;
        PlayController& pc = *b.pc();
        pc.strike = c.strike;
        pc.vowel_count = c.vowels;
        pc.consonant_count = c.consonants;
        b.field.game().score = c.score;
        state(b).burst_frames_left = c.left_before;
        // A value other than 0, so that a timer the update left alone can be told from one it
        // forced.
        pc.time = 50;
        rules.mode_state_update(pc, b.field.world);
        EXPECT_EQ(state(b).burst_frames_left, c.left_after);
        EXPECT_EQ(pc.time, c.forced ? 0 : 50);
    }
}

TEST(SpawnVariantBurst, ArmingOnOneFrameForcesTwelveConsecutiveAttempts) {
    ModeBoard b;
    b.park("BBBBCCCCDDDD");  // 12 counted at the first attempt: no second arming
    PlayController& pc = *b.pc();
    b.field.game().mode = 30;
    b.field.game().score = 10;
    // The update runs before the attempt recounts the tiles, so the first step sees 4 + 5 = 9 and
    // arms. From the second step on it sees at least the 12 parked tiles and only counts down.
    pc.vowel_count = 4;  // as the last count left them: 9
    pc.consonant_count = 5;
    // Far longer than the 16 steps run below, so an attempt among them can only come from the
    // burst.
    pc.time = 500;
    // Mode 30's rules with a spawn bias that counts the attempts and makes
    // each create a tile, so no refusal is retried on the next frame.
    StepRules counting = ModeBoard::rules_of(30);
    // Mode 30 has no spawn bias of its own, so putting the counting one in its place takes nothing
    // away from the rules under test.
    ASSERT_FALSE(counting.spawn_bias);
    std::vector<long> attempts;
    // Declared outside the loop because the bias captures it by reference and notes the step that
    // is running when it is called.
    int step = 0;
    counting.spawn_bias = [&](PlayController& c, rt::World&) {
        attempts.push_back(step);
        for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
            // Picks the first letter with no tile counted, which the limits on repeated letters do
            // not refuse. B, C and D are parked, so 23 letters are free, more than the 12 attempts
            // use.
            if (c.lettermax[static_cast<std::size_t>(k)] == 0) {
                c.spawn_index = k;
                break;
            }
        }
    };
    // Four steps more than the burst lasts, so an attempt too many would show up in the list as
    // step 13 or later.
    for (step = 1; step <= 16; ++step) run_mode_step(pc, b.field.world, counting);
    EXPECT_EQ(attempts, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(state(b).burst_frames_left, 0);
    EXPECT_GE(pc.time, 15) << "after the burst the ordinary delay";
}

}  // namespace
}  // namespace game
