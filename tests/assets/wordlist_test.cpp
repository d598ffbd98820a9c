// Checks the shipped word list: the game reads exactly its first 23,335 lines
// and finds each word length by fixed block boundaries, so the file must keep
// that shape exactly.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWordListLines = 23335;

struct Block {
    std::size_t first;
    std::size_t next;  // first index of the following block
    std::size_t letters;
};

constexpr Block kBlocks[] = {
    {0, 47, 2},
    {47, 636, 3},
    {636, 2930, 4},
    {2930, 7196, 5},
    {7196, 14132, 6},
    {14132, 23335, 7},
};

// The blocks follow each other without gaps and end with the list.
constexpr bool blocksCoverTheList() {
    std::size_t expectedFirst = 0;
    for (const Block& block : kBlocks) {
        if (block.first != expectedFirst || block.next <= block.first) return false;
        expectedFirst = block.next;
    }
    return expectedFirst == kWordListLines;
}
static_assert(blocksCoverTheList());

std::string wordListPath() { return std::string(GAME_ASSETS_DIR) + "/atw2-7check.txt"; }

std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lines split on '\n' only, so a stray '\r' stays in its entry.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool isLowercaseWord(const std::string& entry) {
    if (entry.empty()) return false;
    for (char c : entry) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

class WordListFile : public testing::Test {
protected:
    static void SetUpTestSuite() {
        text_ = readWholeFile(wordListPath());
        lines_ = splitLines(text_);
    }
    static inline std::string text_;
    static inline std::vector<std::string> lines_;
};

TEST_F(WordListFile, HasExactlyTheLinesTheGameReadsEachEndedByNewline) {
    ASSERT_FALSE(text_.empty()) << "cannot read " << wordListPath();
    EXPECT_EQ(lines_.size(), kWordListLines);
    EXPECT_EQ(text_.back(), '\n');
    EXPECT_EQ(text_.find('\r'), std::string::npos);
}

TEST_F(WordListFile, EveryEntryIsALowercaseWordOfItsBlocksLength) {
    ASSERT_EQ(lines_.size(), kWordListLines);
    for (const Block& block : kBlocks) {
        for (std::size_t i = block.first; i < block.next; ++i) {
            const std::string& entry = lines_[i];
            EXPECT_TRUE(isLowercaseWord(entry)) << "line " << i + 1 << ": \"" << entry << "\"";
            EXPECT_EQ(entry.size(), block.letters) << "line " << i + 1 << ": \"" << entry << "\"";
        }
    }
}

TEST_F(WordListFile, EachWordStandsOnce) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        EXPECT_TRUE(seen.insert(lines_[i]).second) << "line " << i + 1 << ": \"" << lines_[i] << "\" again";
    }
}

// A challenge asks for words beginning with each letter in turn, so every
// letter must begin at least one word that a word check searches.
TEST_F(WordListFile, EveryLetterBeginsASearchedWord) {
    std::set<char> initials;
    for (std::size_t i = 0; i < kBlocks[5].first && i < lines_.size(); ++i) {
        if (!lines_[i].empty()) initials.insert(lines_[i][0]);
    }
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(initials.count(c)) << "no searched word begins with " << c;
}

}  // namespace
