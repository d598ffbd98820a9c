// The word check's lookup, built once from the word list: for each searched
// block, every word with the list indices where it stands, so a window word
// finds the same matches, in the same order, as a comparison with every
// entry of the block would.
//
// Words of up to six letters a..z (all the game ever searches) are packed
// into a number, five bits a letter, and found in a flat hash table; any
// other entry or word goes through an ordinary map, so odd lists still give
// exactly the matches of a full comparison.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

struct WordBlock {
    int begin = 0, end = 0;  // list indices, end excluded
};

// The blocks by word length 2..6 (index = length), and the unsearched rest.
constexpr WordBlock kBlocks[7] = {{0, 0}, {0, 0}, {0, 47}, {47, 636}, {636, 2930}, {2930, 7196},
                                  {7196, 14132}};
constexpr int kLastBlockBegin = 14132;

class WordLookup {
public:
    void build(const std::vector<std::string>& wordlist);
    // Sets `out` to the list indices of `block` whose entry equals `word`, increasing.
    void find(const WordBlock& block, std::string_view word, std::vector<int>& out) const;

    // Packs a word of one to six letters a..z into a number; false for others.
    static bool pack(std::string_view word, std::uint32_t& key);
    // A quick test before any text is built: could an entry of `block` equal
    // the word packed as `key` (or, for `packed` false, an unpackable word)?
    bool may_match(const WordBlock& block, bool packed, std::uint32_t key) const;

    // Benchmarks and tests: answer by comparing with every entry of the block
    // instead, the slow way the lookup must agree with.
    void set_literal_scan(bool on) { literal_ = on; }
    bool literal_scan() const { return literal_; }

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using OddWords = std::unordered_map<std::string, std::vector<int>, StringHash, std::equal_to<>>;
    struct Slot {
        std::uint32_t key = 0;  // 0: empty (no packed word is 0)
        std::uint32_t first = 0, count = 0;  // its indices in `indices`
    };
    struct BlockIndex {
        WordBlock block;
        std::vector<Slot> slots;  // power-of-two size, linear probing
        std::vector<int> indices;
        OddWords odd;
        const Slot* find(std::uint32_t key) const;
    };
    const BlockIndex* find_block(const WordBlock& block) const;

    std::vector<BlockIndex> blocks_;
    const std::vector<std::string>* list_ = nullptr;
    bool literal_ = false;
};

}  // namespace game
