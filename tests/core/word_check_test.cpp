// The word check on small boards: which windows score, which cells drain and
// which tiles fade, with a word list made for each test.
#include <gtest/gtest.h>

#include <random>

#include "core/mode_step.h"
#include "core/play_scripts.h"
#include "support/play_field.h"

namespace game {
namespace {

using test_support::PlayField;

// A full-size word list whose blocks hold the given words first and filler
// (which no board can spell) after them.
std::vector<std::string> word_list(std::initializer_list<std::string> words) {
    // Each line starts as filler, so the list has its full length and every block can be searched
    // whole. Words must have 2 to 6 letters, as the length selects the block.
    std::vector<std::string> list(kWordListLines, "#");
    // Holds the next free line for each word length. The two zeros are there so that the length
    // itself can be the index. With "at" and "cat", the first goes to the start of block 2 and the
    // second to the start of block 3; another 2-letter word would take the line after "at".
    int next[7] = {0, 0, kBlocks[2].begin, kBlocks[3].begin, kBlocks[4].begin, kBlocks[5].begin,
                   kBlocks[6].begin};
    for (const std::string& w : words) list[static_cast<std::size_t>(next[w.size()]++)] = w;
    return list;
}

// The check is called directly and no frame is run after the tiles are laid, so they are still
// exactly where they were put when fate() looks for them. A test has to fill the word list itself
// before it calls check().
class WordCheck : public ::testing::Test {
protected:
    void SetUp() override {
        field.start();
    }
    void use_words(std::initializer_list<std::string> words) {
        field.game().wordlist = word_list(words);
        // The lookup is built from the list, so it must be rebuilt after each change of the list.
        field.game().words.build(field.game().wordlist);
    }
    // Lays tiles into the bucket rows: one character per column, blank = none.
    void lay(const std::string& row1, const std::string& row2) {
        // Both strings need all six characters, blanks included, since each column is read by its
        // index.
        for (int column = 1; column <= 6; ++column) {
            const char a = row1[static_cast<std::size_t>(column - 1)];
            const char b = row2[static_cast<std::size_t>(column - 1)];
            // The cell kinds of a row are numbered in sequence, so the column gives the offset.
            // Tiles are named by capitals while the boards are written in small letters, hence the
            // conversion: 'c' becomes 'C'.
            if (a != ' ') field.tile_in_cell(static_cast<char>(a - 'a' + 'A'), obj_count11 + column - 1);
            if (b != ' ') field.tile_in_cell(static_cast<char>(b - 'a' + 'A'), obj_count21 + column - 1);
        }
    }
    void check() { run_word_check(*field.controller(), field.world, rules); }
    // The draining state of each bucket row, one character per column:
    // 'k' for a killed tile, 'l' for a live one, ' ' for none.
    std::string fate(int row) {
        std::string out;
        for (int column = 1; column <= 6; ++column) {
            const Cell* c = field.cell((row == 1 ? obj_count11 : obj_count21) + column - 1);
            char mark = ' ';
            for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
                for (rt::Instance* t : field.world.all_of(k)) {
                    // Compares exact positions, so it sees a tile put in by tile_in_cell but not a
                    // stray that merely overlaps the cell. Where several tiles share the spot, the
                    // last one visited decides the mark.
                    if (t->x == c->x && t->y == c->y) mark = static_cast<LetterTile*>(t)->kill ? 'k' : 'l';
                }
            }
            out += mark;
        }
        return out;
    }

    PlayField field;
    StepRules rules;
};

struct BoardCase {
    const char* name;
    std::string row1, row2;
    double score;
    std::string fate1, fate2;
};

// The words pay 5, 14, 36, 66 and 105 points for 2 to 6 letters. In "catsat" the longer "cats"
// goes first and uses up column 4, so "sat" can no longer match, but "at" in columns 5 and 6 still
// does: 36 + 5 = 41.
TEST_F(WordCheck, ScoresLongestFirstAndDrainsMatchedWindows) {
    const BoardCase cases[] = {
        {"4-letter word spoils its 3-letter prefix", "cats  ", "      ", 36, "kkkk  ", "      "},
        {"rows do not interfere", "planet", "at    ", 105 + 5, "kkkkkk", "kk    "},
        {"blank column 3 leaves 1-2 and 4-6", "at cat", "      ", 5 + 14, "kk kkk", "      "},
        {"three 2-letter words in one row", "atatat", "      ", 15, "kkkkkk", "      "},
        {"4-letter at 1-4 leaves 5-6", "catsat", "      ", 36 + 5, "kkkkkk", "      "},
        {"5-letter word stops the row", "plane ", "      ", 66, "kkkkk ", "      "},
        {"no word: nothing drains", "qzqzqz", "xxxx  ", 0, "llllll", "llll  "},
        {"same word in both rows", "cat   ", "cat   ", 28, "kkk   ", "kkk   "},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (rt::Instance* i : field.world.all()) {
            if (is_letter_kind(i->kind)) field.world.destroy(*i);
        }
        // The check adds to the score, so it has to start from 0 for each board.
        field.game().score = 0;
        use_words({"at", "cat", "cats", "plane", "planet", "sat"});
        lay(c.row1, c.row2);
        check();
        EXPECT_EQ(field.game().score, c.score);
        EXPECT_EQ(fate(1), c.fate1);
        EXPECT_EQ(fate(2), c.fate2);
    }
}

TEST_F(WordCheck, CellReadsTheAlphabeticallyLastOverlappingKind) {
    use_words({"at"});
    field.tile_in_cell('A', obj_count11);
    field.tile_in_cell('R', obj_count11 + 1);
    // R and T lie on the same cell. If R were read, the row would spell "ar", which is not in the
    // list, and the score would stay 0.
    field.tile_in_cell('T', obj_count11 + 1);
    check();
    EXPECT_EQ(field.game().score, 5);  // cell 2 read "t", so "at" scored
}

TEST_F(WordCheck, DrainingFirstInstanceBlanksItsWholeKind) {
    use_words({"at"});
    // Must be created before the other A: being the oldest, it is the one whose letter is read for
    // the whole kind. It lies outside the buckets, so its blank reaches the bucket cell by its
    // kind and not by its place.
    LetterTile* draining = field.tile('A', 540, 600);
    draining->kill = 1;
    draining->letter = " ";
    LetterTile* in_bucket = field.tile_in_cell('A', obj_count11);
    field.tile_in_cell('T', obj_count11 + 1);
    LetterTile* in_rusty = field.tile_in_cell('A', obj_hold1);
    check();
    EXPECT_EQ(field.game().score, 0);
    EXPECT_EQ(field.cell(obj_count11)->letter, " ");
    EXPECT_EQ(in_bucket->kill, 1) << "a bucket cell read blank kills its tile";
    EXPECT_EQ(field.cell(obj_hold1)->letter, " ");
    EXPECT_EQ(in_rusty->kill, 0) << "rusty buckets never drain";
}

TEST_F(WordCheck, StrayTileOverlappingADrainedCellFadesWithIt) {
    use_words({"at"});
    lay("at    ", "      ");
    const Cell* c = field.cell(obj_count11 + 1);
    // Q is part of no listed word. It drains merely because it touches a cell that the match has
    // blanked, even though its centre is elsewhere.
    LetterTile* stray = field.tile('Q', c->x + 70, c->y + 60);  // across cells 12, 13 and row 2
    check();
    EXPECT_EQ(field.game().score, 5);  // cell 12 read "t": T comes after Q
    EXPECT_EQ(stray->kill, 1);
    EXPECT_EQ(stray->letter, " ");
}

// Two tiles of one kind on a drained cell: only the oldest drains in this
// check; tiles of other kinds on a drained cell drain too, one of each.
TEST_F(WordCheck, KillPassDrainsOneTileOfEachKindPerBlankCellTheOldestFirst) {
    use_words({"at"});
    // The order of creation decides the age here, so these two lines must not be swapped.
    LetterTile* oldest_a = field.tile_in_cell('A', obj_count11);
    LetterTile* newer_a = field.tile_in_cell('A', obj_count11);
    LetterTile* t = field.tile_in_cell('T', obj_count11 + 1);
    LetterTile* b = field.tile_in_cell('B', obj_count11 + 1);  // under T: cell 12 reads "t"
    check();
    EXPECT_EQ(field.game().score, 5);
    EXPECT_EQ(oldest_a->kill, 1);
    EXPECT_EQ(newer_a->kill, 0) << "one tile of a kind per cell and check";
    EXPECT_EQ(newer_a->letter, "a");
    EXPECT_EQ(t->kill, 1);
    EXPECT_EQ(b->kill, 1);
    EXPECT_EQ(field.cell(obj_count11)->frame, 0) << "a drained cell shows empty";
    EXPECT_EQ(field.cell(obj_count11 + 1)->frame, 0);
}

// A word listed twice pays twice, 2 * 5 = 10, and is counted twice in word_check. The lookup
// therefore has to report each matching line, not stop at the first.
TEST_F(WordCheck, DuplicateListEntriesEachCountLikeAFullScan) {
    use_words({"at", "at"});
    lay("at    ", "      ");
    check();
    EXPECT_EQ(field.game().score, 10);
    EXPECT_EQ(field.controller()->word_check, 2);
}

TEST_F(WordCheck, LookupAgreesWithTheLiteralScanOnRandomBoards) {
    // An ASSERT cannot be used in a lambda that returns a value. A file that does not open gives
    // an empty list instead, and the size check below ends the test before any block is indexed.
    const std::vector<std::string> real = [] {
        std::vector<std::string> list;
        rt::TextFileReader f;
        if (!f.open(std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt")) return list;
        for (int n = 0; n < kWordListLines; ++n, f.next_line()) list.push_back(f.read_string());
        return list;
    }();
    ASSERT_EQ(real.size(), static_cast<std::size_t>(kWordListLines));
    WordLookup fast, slow;
    fast.build(real);
    slow.build(real);
    // The slow copy compares word by word through the block and serves as the reference for the
    // fast one.
    slow.set_literal_scan(true);
    // The generator's sequence is fixed by the standard, so a failing word turns up again on the
    // next run.
    std::mt19937 rng(7);
    std::vector<int> a, b;
    for (int n = 0; n < 3000; ++n) {
        const int len = 2 + static_cast<int>(rng() % 5);
        // Half real words (so matches happen), half random letters.
        std::string word;
        if (n % 2 == 0) {
            const WordBlock& blk = kBlocks[len];
            // The end of a block is exclusive, so end - begin is its number of lines and the
            // remainder always lands on a line inside it.
            word = real[static_cast<std::size_t>(blk.begin + static_cast<int>(rng() % static_cast<unsigned>(blk.end - blk.begin)))];
        } else {
            for (int c = 0; c < len; ++c) word += static_cast<char>('a' + rng() % 26);
        }
        // Each word is looked up in all five blocks, also those of another length, where the
        // lookup has to agree with the scan just the same.
        for (int l = 2; l <= 6; ++l) {
            fast.find(kBlocks[l], word, a);
            slow.find(kBlocks[l], word, b);
            ASSERT_EQ(a, b) << word << " in block " << l;
        }
    }
}

// The whole check, with and without the lookup (which also passes over
// windows no entry can equal), on boards built from real words and blanks.
TEST_F(WordCheck, WholeCheckAgreesWithTheLiteralScanOnRandomBoards) {
    std::vector<std::string> real;
    {
        rt::TextFileReader f;
        ASSERT_TRUE(f.open(std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt"));
        for (int n = 0; n < kWordListLines; ++n, f.next_line()) real.push_back(f.read_string());
    }
    field.game().wordlist = real;
    field.game().words.build(field.game().wordlist);
    std::mt19937 rng(3);
    auto random_row = [&] {
        std::string row(6, ' ');
        const int len = 2 + static_cast<int>(rng() % 5);
        const WordBlock& blk = kBlocks[len];
        const std::string& word =
            real[static_cast<std::size_t>(blk.begin + static_cast<int>(rng() % static_cast<unsigned>(blk.end - blk.begin)))];
        // The start is chosen so that the word fits in the row: 4 letters leave 7 - 4 = 3 starts,
        // 0 to 2, and 6 letters leave only 0.
        const int at = static_cast<int>(rng() % static_cast<unsigned>(7 - len));
        row.replace(static_cast<std::size_t>(at), word.size(), word);
        for (char& c : row) {
            // About one character in ten is blanked and one in ten replaced by a random letter,
            // which breaks some words and leaves blanks within and between others.
            const auto r = rng() % 10;
            if (r == 0) c = ' ';
            if (r == 1) c = static_cast<char>('a' + rng() % 26);
        }
        return row;
    };
    int scored = 0;
    for (int n = 0; n < 200; ++n) {
        const std::string row1 = random_row(), row2 = random_row();
        std::string outcome[2];
        // The same two rows are played twice, first with the lookup and then with the literal
        // scan. The check drains tiles, so the board is cleared and laid anew each time.
        for (int literal = 0; literal < 2; ++literal) {
            for (rt::Instance* i : field.world.all()) {
                if (is_letter_kind(i->kind)) field.world.destroy(*i);
            }
            field.game().score = 0;
            field.game().words.set_literal_scan(literal == 1);
            lay(row1, row2);
            check();
            PlayController* pc = field.controller();
            // Score, drained cells and the two words are joined into one string, so a single
            // comparison covers them all and a failure prints both results.
            outcome[literal] = std::to_string(field.game().score) + "|" + fate(1) + "|" + fate(2) + "|" +
                               pc->word1 + "|" + pc->word2;
        }
        field.game().words.set_literal_scan(false);
        EXPECT_EQ(outcome[0], outcome[1]) << "rows '" << row1 << "' '" << row2 << "'";
        scored += field.game().score > 0;
    }
    // Two checks that find nothing also agree, so more than half of the 200 boards must score for
    // the comparison to mean something.
    EXPECT_GT(scored, 100) << "the boards should mostly score, or the test shows little";
}

// Six columns hold 1 window of 6 letters, 2 of 5, 3 of 4, 4 of 3 and 5 of 2, which makes 15.
TEST(WordWindows, FifteenWindowsLongestFirstLeftmostFirst) {
    int order = 0;
    // One more than the longest window, so the first window passes the length check and is not
    // compared with a predecessor.
    int last_length = 7;
    int last_first = 0;
    for (const WordWindow& w : kWordWindows) {
        EXPECT_EQ(w.order, ++order);
        EXPECT_LE(w.length(), last_length);
        if (w.length() == last_length) {
            EXPECT_EQ(w.first_column, last_first + 1);
        }
        // Ties each window to the block of its own length; otherwise it would be searched among
        // words it can never equal.
        EXPECT_EQ(w.block.begin, kBlocks[w.length()].begin);
        last_length = w.length();
        last_first = w.first_column;
    }
}

}  // namespace
}  // namespace game
