// The 41 challenge modes whose rules keep nothing between checks: letters,
// endings, beginnings, lengths, inner strings, backward reading and flat
// points. Boards are judged by the points and the drained cells; spawn
// attempts by the tile they create and the delay they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "support/mode_board.h"

namespace game {
namespace {

using test_support::ModeBoard;

// The filler list with the space-separated words at the head of their blocks.
std::vector<std::string> listing(const std::string& words) {
    std::vector<std::string> list = test_support::word_list({});
    int next[7] = {};
    for (int n = 2; n <= 6; ++n) next[n] = kBlocks[n].begin;
    std::istringstream in(words);
    for (std::string w; in >> w;) list[static_cast<std::size_t>(next[w.size()]++)] = w;
    return list;
}

std::string six(std::string s) {
    s.resize(6, ' ');
    return s;
}

struct BoardCase {
    int mode;
    const char* words;  // the listed words
    std::string row1, row2;
    double points;
    std::string fate1, fate2;  // per column: 'k' drained, 'l' left, ' ' no tile
    const char* name = "";
};

class StatelessRules : public ::testing::Test {
protected:
    void judge(const BoardCase& c) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " [" + six(c.row1) + "|" + six(c.row2) + "] " + c.name);
        b.clear();
        b.use_list(listing(c.words));
        b.lay(c.row1, c.row2);
        b.check(c.mode);
        EXPECT_EQ(b.score(), c.points);
        EXPECT_EQ(b.fate(1), six(c.fate1));
        EXPECT_EQ(b.fate(2), six(c.fate2));
    }

    // What one spawn attempt did on a field holding only `parked`.
    struct Spawned {
        char created = '-';  // capital of the one tile created; '-' none, '+' more than one
        int spawn_index = 0;
        double spawn_vowel = 0, time = 0;
    };
    Spawned spawn_once(int mode, const std::string& parked, std::uint64_t seed, double score = 0) {
        b.clear();
        b.park(parked);
        b.field.game().score = score;
        b.field.world.random().seed_with(seed);
        int before[26];
        for (char c = 'A'; c <= 'Z'; ++c) before[c - 'A'] = b.tiles_of(c);
        b.spawn_attempt(mode);
        Spawned s;
        for (char c = 'A'; c <= 'Z'; ++c) {
            if (b.tiles_of(c) > before[c - 'A']) s.created = s.created == '-' ? c : '+';
        }
        s.spawn_index = b.pc()->spawn_index;
        s.spawn_vowel = b.pc()->spawn_vowel;
        s.time = b.pc()->time;
        return s;
    }

    ModeBoard b;
};

// One row per mode: a listed word its rule refuses beside one it accepts, so
// a missing or wrong rule changes the points or the drained cells.
TEST_F(StatelessRules, EachModeScoresOnlyWhatItsRuleAccepts) {
    const BoardCase cases[] = {
        // Letters: pairs of words that differ only in the required letter.
        {1, "bad bed", "bad", "bed", 14, "lll", "kkk"},
        {4, "hen ten", "ten", "hen", 14, "kkk", "lll"},
        {6, "cot cat", "cot", "cat", 14, "lll", "kkk"},
        {7, "dig dog", "dog", "dig", 14, "kkk", "lll"},
        {9, "pan pin", "pan", "pin", 14, "lll", "kkk"},
        {12, "sub sun", "sun", "sub", 14, "kkk", "lll"},
        {17, "bun sun", "bun", "sun", 14, "lll", "kkk"},
        {19, "cat hat", "hat", "cat", 14, "kkk", "lll"},
        {21, "cat rat", "cat", "rat", 14, "lll", "kkk"},
        {24, "log dog", "dog", "log", 14, "kkk", "lll"},
        {27, "beg leg", "beg", "leg", 14, "lll", "kkk"},
        {28, "ten tin", "tin", "ten", 14, "kkk", "lll"},
        {29, "bat cat", "bat", "cat", 14, "lll", "kkk"},
        {32, "son sun", "sun", "son", 14, "kkk", "lll"},
        {34, "cap map", "cap", "map", 14, "lll", "kkk"},
        {37, "cot cow", "cow", "cot", 14, "kkk", "lll"},
        {41, "big fig", "big", "fig", 14, "lll", "kkk"},
        {43, "dot dog", "dog", "dot", 14, "kkk", "lll"},
        {44, "bat pat", "bat", "pat", 14, "lll", "kkk"},
        {46, "net yet", "yet", "net", 14, "kkk", "lll"},
        {48, "cat bat", "cat", "bat", 14, "lll", "kkk"},
        {49, "can van", "van", "can", 14, "kkk", "lll"},
        // Endings: a word with the wrong ending, and the ending alone as a
        // two-letter word where two letters are not compared.
        {2, "bad bed ed", "bad ed", "bed", 14, "lll ll", "kkk"},
        {11, "at be ate", "at be", "ate", 5 + 14, "ll kk", "kkk"},
        {18, "fry fly ly", "fry ly", "fly", 14, "lll ll", "kkk"},
        {20, "cat cats as", "cat as", "cats", 36, "lll ll", "kkkk"},
        {36, "ear her er", "ear er", "her", 14, "lll ll", "kkk"},
        {39, "cat can an", "cat an", "can", 14, "lll ll", "kkk"},
        {45, "ion ions iron", "iron", "ions", 36, "kkkk", "llll"},
        // Beginnings: the letter inside or at the end does not do.
        {8, "hat to tea", "hat to", "tea", 5 + 14, "lll kk", "kkk"},
        {22, "tea an ant", "tea an", "ant", 5 + 14, "lll kk", "kkk"},
        {38, "bus so sun", "bus so", "sun", 5 + 14, "lll kk", "kkk"},
        // Lengths: a listed word of a refused length beside an accepted one.
        {3, "at cat", "at", "cat", 14, "ll", "kkk"},
        {15, "cats cat at", "cats", "at", 14 + 5, "kkkl", "kk"},
        {16, "cat cats", "cat", "cats", 36, "lll", "kkkk"},
        {23, "plane plan cat", "plane", "cat", 36, "kkkkl", "lll"},
        {35, "plan plane", "plan", "plane", 66, "llll", "kkkkk"},
        // Inner strings.
        {25, "lost list", "lost", "list", 36, "llll", "kkkk"},
        {47, "woman women", "woman", "women", 66, "lllll", "kkkkk"},
        // Backward reading: "bat" reads "tab"; flat points.
        {26, "tab", "bat", "tab", 25, "kkk", "lll"},
        {31, "planet at", "planet", "at", 25 + 25, "kkkkkk", "kk"},
    };
    for (const BoardCase& c : cases) judge(c);
}

TEST_F(StatelessRules, WindowsShieldOnlyWhenTheyDrain) {
    const BoardCase cases[] = {
        {1, "bath the", "bathe", "", 14, "llkkk", "", "a refused window leaves its cells to an overlapping one"},
        {20, "gasp gas", "gasp", "", 14, "kkkl", "", "a refused longer word does not shield one inside it"},
        {8, "stop top", "stop", "", 14, "lkkk", "", "refused at 1-4, accepted at 2-4"},
        {36, "hers her", "hers", "", 14, "kkkl", "", "refused at 1-4, accepted at 1-3"},
        {2, "bred red", "bred", "", 36, "kkkk", "", "an accepted word drains the word inside it"},
        {15, "cats cat", "cats", "", 14, "kkkl", "", "an uncompared length never shields"},
        {23, "planet plane plan net", "planet", "", 36, "kkkkll", "", "only four letters compared"},
        {3, "cats cat at", "cats", "", 36, "kkkk", "", "a compared length still shields"},
        {16, "plane plan", "planet", "", 66, "kkkkkl", "", "five letters compared too"},
        {35, "plan planet", "planet", "plan", 105, "kkkkkk", "llll", "six letters compared, four not"},
        {31, "planet plane plan net at", "planet", "", 25, "kkkkkk", "", "flat points: longest first, once"},
        {31, "at cat", "at cat", "", 25 + 25, "kk kkk", "", "flat points for each word"},
    };
    for (const BoardCase& c : cases) judge(c);
}

TEST_F(StatelessRules, RowsAreJudgedApartAndBlanksEndWords) {
    const BoardCase cases[] = {
        {1, "bed bad", "bed", "bad", 14, "kkk", "lll", "accepted in row 1, refused in row 2"},
        {25, "list mist", "list", "mist", 36 + 36, "kkkk", "kkkk", "both rows accepted"},
        {2, "bed bred", "bed", "  bred", 14 + 36, "kkk", "  kkkk", "each row's own window"},
        {11, "be ate", "be ate", "", 5 + 14, "kk kkk", "", "words on both sides of a blank"},
        {2, "bored", "bored", " bored", 66 + 66, "kkkkk", " kkkkk", "\"..ed\" in cells 1-5 and 2-6"},
        {45, "ion", "ion", "   ion", 0, "lll", "   lll", "a three-letter \"?on\" never scores"},
        {45, "iron", "  iron", "iron", 36 + 36, "  kkkk", "kkkk", "\"on\" in the last two cells of a window"},
        {18, "lye fly", "lye", "   fly", 14, "lll", "   kkk", "\"ly\" not at the end"},
        {25, "his sick crisp", "his", "sick", 0, "lll", "llll", "three letters not compared; \"si\" is not \"is\""},
        {25, "crisp", "crisp", "", 66, "kkkkk", "", "\"is\" inside a five-letter word"},
        {47, "amen omens", "amen", "omens", 66, "llll", "kkkkk", "\"men\" in four letters is not compared"},
        {28, "tan pin tin", "tan", "pin", 0, "lll", "lll", "t alone and i alone are refused"},
        {28, "tin", "tin", "", 14, "kkk", "", "t and i"},
        {44, "pat qat quip cat", "pat", "qat", 14 + 14, "kkk", "kkk", "p alone and q alone pass"},
        {44, "pat qat quip cat", "quip", "cat", 36, "kkkk", "lll", "p and q pass, neither is refused"},
        {26, "at", "ta", "at  ta", 25 + 25, "kk", "ll  kk", "window 1-2 reads column 2 then 1"},
        {26, "rates crate", "setarc", "", 25, "kkkkkl", "", "1-5 (\"rates\") before 2-6 (\"crate\")"},
        {26, "rates crate crates", "setarc", "", 25, "kkkkkk", "", "the whole row read backward first"},
    };
    for (const BoardCase& c : cases) judge(c);
}

// The verdict of each mode's window filter on single window words, blanks
// included: a refused word becomes the rejected word, each row on its own.
TEST_F(StatelessRules, WindowFilterVerdicts) {
    struct Verdict {
        int mode;
        std::string word;
        bool accepted;
    } cases[] = {
        {1, " e ", true},     {1, "bad", false},    {28, "t i", true},    {28, "tan", false},
        {28, "pin", false},   {44, "qat", true},    {44, "pat", true},    {44, "cat", false},
        {2, "bored", true},   {2, " bred", true},   {2, "bored ", false}, {2, "be d", false},
        {2, "edge", false},   {11, "be", true},     {11, "be ", false},   {18, "fly", true},
        {18, "lye", false},   {18, "fl y", false},  {45, "iron", true},   {45, "iro n", false},
        {45, "ions", false},  {8, "top", true},     {8, " top", false},   {22, "an", true},
        {22, " an", false},   {25, "list", true},   {25, "li st", false}, {25, "i s", false},
        {25, "sick", false},  {47, "omens", true},  {47, "me n", false},  {47, "nem", false},
    };
    PlayController& pc = *b.pc();
    for (const Verdict& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " \"" + c.word + "\"");
        const StepRules& rules = ModeBoard::rules_of(c.mode);
        ASSERT_TRUE(rules.window_filter);
        const WordWindow* win = nullptr;
        for (const WordWindow& w : kWordWindows) {
            if (w.length() == static_cast<int>(c.word.size())) win = &w;
        }
        ASSERT_NE(win, nullptr);
        const std::string verdict = c.accepted ? c.word : kRejectedWord;
        // In row 1 and then in row 2, beside a word every filter refuses.
        pc.word1 = c.word;
        pc.word2 = "#";
        rules.window_filter(pc, b.field.world, *win);
        EXPECT_EQ(pc.word1, verdict);
        EXPECT_EQ(pc.word2, kRejectedWord);
        pc.word1 = "#";
        pc.word2 = c.word;
        rules.window_filter(pc, b.field.world, *win);
        EXPECT_EQ(pc.word1, kRejectedWord);
        EXPECT_EQ(pc.word2, verdict);
    }
}

// A mode's spawn bias makes the due tile the last kind it tests that is not
// counted, and that tile always falls, with the normal delay after it.
TEST_F(StatelessRules, SpawnBiasForcesTheLastUncountedKind) {
    struct Forced {
        int mode;
        const char* parked;
        char forced;
    } cases[] = {
        // On an empty field.
        {1, "", 'E'},  {4, "", 'T'},  {6, "", 'A'},  {7, "", 'O'},  {9, "", 'I'},  {12, "", 'N'},
        {17, "", 'S'}, {19, "", 'H'}, {21, "", 'R'}, {24, "", 'D'}, {27, "", 'L'}, {29, "", 'C'},
        {32, "", 'U'}, {34, "", 'M'}, {37, "", 'W'}, {41, "", 'F'}, {43, "", 'G'}, {46, "", 'Y'},
        {48, "", 'B'}, {49, "", 'V'}, {11, "", 'E'}, {20, "", 'S'}, {39, "", 'N'}, {8, "", 'T'},
        {22, "", 'A'}, {38, "", 'S'},
        // Two or three kinds: the order they are tested in.
        {28, "", 'T'},   {28, "T", 'I'},  {28, "I", 'T'},
        {44, "", 'P'},   {44, "P", 'Q'},  {44, "Q", 'P'},
        {2, "", 'D'},    {2, "D", 'E'},   {2, "E", 'D'},
        {18, "", 'L'},   {18, "L", 'Y'},  {18, "Y", 'L'},
        {36, "", 'R'},   {36, "R", 'E'},  {36, "E", 'R'},
        {45, "", 'O'},   {45, "O", 'N'},  {45, "N", 'O'},
        {25, "", 'I'},   {25, "I", 'S'},  {25, "S", 'I'},
        {47, "", 'N'},   {47, "N", 'E'},  {47, "NE", 'M'}, {47, "M", 'N'}, {47, "EM", 'N'}, {47, "MN", 'E'},
    };
    for (const Forced& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " with \"" + c.parked + "\" counted");
        const Spawned s = spawn_once(c.mode, c.parked, 7);
        EXPECT_EQ(s.created, c.forced);
        EXPECT_EQ(s.spawn_index, letter_kind(c.forced));
        EXPECT_EQ(s.time, 140) << "scr_time's delay at score 0, not the retry of 1";
    }
}

TEST_F(StatelessRules, ForcedTilePassesEitherHalfOfTheSpawnLimit) {
    struct Case {
        int mode;
        const char* parked;
        double score;
        double spawn_vowel;  // which half of the limit judges the tile
        char forced;
        double time;
    } cases[] = {
        {4, "", 0, 1, 'T', 140},  // a consonant on a vowel frame
        {4, "ABCDFGH", 200, 1, 'T', 196 * 0.875},  // base delay 196, seven tiles counted
        // A vowel on a consonant frame where every common consonant is counted twice.
        {1, "AAIIOOUUTTNNSSHHRRDDLLCC", 0, 0, 'E', 140},
        {1, "AAIOTTNNSS", 300, 0, 'E', 189},  // base delay 189, ten tiles: all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " with \"" + c.parked + "\"");
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            const Spawned s = spawn_once(c.mode, c.parked, seed, c.score);
            EXPECT_EQ(s.spawn_vowel, c.spawn_vowel);
            EXPECT_EQ(s.created, c.forced) << "seed " << seed;
            EXPECT_DOUBLE_EQ(s.time, c.time) << "seed " << seed;
        }
    }
}

// Once every kind a mode can force is counted, or for a mode without a bias,
// each attempt draws and limits its tile exactly as the normal mode does.
TEST_F(StatelessRules, WithoutAnUncountedKindTheDrawStands) {
    struct Case {
        int mode;
        const char* parked;
    } cases[] = {
        {1, "E"},    {4, "T"},    {6, "A"},    {7, "O"},    {9, "I"},    {12, "N"},   {17, "S"},
        {19, "H"},   {21, "R"},   {24, "D"},   {27, "L"},   {28, "IT"},  {29, "C"},   {32, "U"},
        {34, "M"},   {37, "W"},   {41, "F"},   {43, "G"},   {44, "PQ"},  {46, "Y"},   {48, "B"},
        {49, "V"},   {2, "ED"},   {11, "E"},   {18, "LY"},  {20, "S"},   {36, "ER"},  {39, "N"},
        {45, "NO"},  {8, "T"},    {22, "A"},   {38, "S"},   {25, "IS"},  {47, "MEN"},
        // No bias at all.
        {3, ""},     {15, ""},    {16, ""},    {23, ""},    {35, ""},    {26, ""},    {31, ""},
        {3, "AEB"},  {26, "AEB"}, {31, "AEB"},
        // Busy fields, where the normal limit refuses some draws.
        {1, "EAOTTSSNN"}, {47, "MENAATTSS"}, {44, "PQAEIOTTSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " with \"" + c.parked + "\" counted");
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            const Spawned normal = spawn_once(kNormalMode, c.parked, seed * 7919);
            const Spawned s = spawn_once(c.mode, c.parked, seed * 7919);
            EXPECT_EQ(s.created, normal.created) << "seed " << seed;
            EXPECT_EQ(s.spawn_index, normal.spawn_index) << "seed " << seed;
            EXPECT_EQ(s.time, normal.time) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace game
