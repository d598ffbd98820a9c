// The word check's lookup against a comparison with every entry of each
// block, in every mode whose check keeps no state: filters, skipped lengths,
// reversed reading and flat points included, on boards of real words.
#include <gtest/gtest.h>

#include <random>

#include "core/globals.h"
#include "support/mode_board.h"

namespace game {
namespace {

using test_support::ModeBoard;

// The modes with a row and no state carried between checks (the stateful
// ones are compared check after check with their state, elsewhere).
std::vector<int> stateless_modes() {
    std::vector<int> modes;
    for (int mode = 0; mode <= kEndlessMode; ++mode) {
        if (mode == 13 || mode == 14 || mode == 40 || mode == 42 || mode == 50) continue;
        modes.push_back(mode);
    }
    return modes;
}

class FastCheck : public ::testing::TestWithParam<int> {};

TEST_P(FastCheck, FindsWhatTheLiteralScanFinds) {
    const int mode = GetParam();
    static const std::vector<std::string> real = test_support::real_word_list();
    ASSERT_EQ(real.size(), static_cast<std::size_t>(kWordListLines));
    ModeBoard b;
    b.use_list(real);
    std::mt19937 rng(static_cast<unsigned>(100 + mode));
    auto pick = [&](int length) -> const std::string& {
        const WordBlock& blk = kBlocks[length];
        return real[static_cast<std::size_t>(blk.begin + static_cast<int>(rng() % static_cast<unsigned>(blk.end - blk.begin)))];
    };
    // A word this mode accepts (so rare rules get boards that score too):
    // real words drawn until one is of a searched length and passes the
    // window filter; laid reversed where the mode reads backwards.
    const StepRules& rules = ModeBoard::rules_of(mode);
    auto accepted_word = [&] {
        std::string word;
        for (int tries = 0; tries < 20000; ++tries) {
            const int len = 2 + static_cast<int>(rng() % 5);
            word = pick(len);
            if (!rules.searched_length[len]) continue;
            if (!rules.window_filter) break;
            b.pc()->word1 = word;
            b.pc()->word2 = word;
            rules.window_filter(*b.pc(), b.field.world, kWordWindows[0]);
            if (b.pc()->word1 == word) break;
        }
        if (rules.read_reversed) std::reverse(word.begin(), word.end());
        return word;
    };
    // That word somewhere in the row, perhaps beside a second one, with the
    // odd blank or stray letter.
    auto random_row = [&] {
        std::string row(6, ' ');
        const std::string word = accepted_word();
        const int at = static_cast<int>(rng() % static_cast<unsigned>(7 - word.size()));
        row.replace(static_cast<std::size_t>(at), word.size(), word);
        const std::size_t rest = 6 - word.size() - static_cast<std::size_t>(at);
        if (rest >= 2 && rng() % 2 == 0) row.replace(6 - 2, 2, pick(2));
        for (char& c : row) {
            const auto r = rng() % 12;
            if (r == 0) c = ' ';
            if (r == 1) c = static_cast<char>('a' + rng() % 26);
        }
        return row;
    };
    int scored = 0;
    for (int n = 0; n < 150; ++n) {
        const std::string row1 = random_row(), row2 = random_row();
        std::string outcome[2];
        for (int literal = 0; literal < 2; ++literal) {
            b.clear();
            b.field.game().words.set_literal_scan(literal == 1);
            b.lay(row1, row2);
            b.check(mode);
            outcome[literal] = std::to_string(b.score()) + "|" + b.fate(1) + "|" + b.fate(2) + "|" +
                               b.pc()->word1 + "|" + b.pc()->word2;
        }
        b.field.game().words.set_literal_scan(false);
        EXPECT_EQ(outcome[0], outcome[1]) << "mode " << mode << " rows '" << row1 << "' '" << row2 << "'";
        scored += b.score() > 0;
    }
    EXPECT_GT(scored, 50) << "some boards should score, or the comparison shows little";
}

INSTANTIATE_TEST_SUITE_P(EveryStatelessMode, FastCheck, ::testing::ValuesIn(stateless_modes()));

}  // namespace
}  // namespace game
