/*
 * Finds the positions of a word within a block of the word list by hash table instead of a scan.
 * Building packs entries of one to six letters a to z into integer keys, kept in one
 * open-addressing table per block, and puts other entries in a separate map; queries pack their
 * word the same way to choose between the two. When literal_ is set, lookups scan the list itself.
 */
#include "core/word_lookup.h"

#include <algorithm>
#include <map>

namespace game {

namespace {

std::size_t slot_of(std::uint32_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 2654435761u) >> 7) & mask;
}

}  // namespace

bool WordLookup::pack(std::string_view word, std::uint32_t& key) {
    if (word.empty() || word.size() > 6) return false;
    key = 0;
    for (char c : word) {
        if (c < 'a' || c > 'z') return false;
        // Five bits per letter, with a as 1: "cab" gives 3, then 97, then 3106. Six letters fit in
        // 30 bits, and no word packs to 0, which marks a free slot.
        key = key * 32 + static_cast<std::uint32_t>(c - 'a' + 1);
    }
    return true;
}

bool WordLookup::may_match(const WordBlock& block, bool packed, std::uint32_t key) const {
    if (literal_) return true;
    const BlockIndex* b = find_block(block);
    if (!b) return false;
    // An unpackable word can only equal an entry in odd, so any entry there gives a yes, without
    // comparing the word.
    return packed ? b->find(key) != nullptr : !b->odd.empty();
}

const WordLookup::Slot* WordLookup::BlockIndex::find(std::uint32_t key) const {
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t s = slot_of(key, mask);; s = (s + 1) & mask) {
        if (slots[s].key == key) return &slots[s];
        if (slots[s].key == 0) return nullptr;
    }
}

void WordLookup::build(const std::vector<std::string>& wordlist) {
    blocks_.clear();
    // Only the address is kept, so the list must stay alive for later literal scans.
    list_ = &wordlist;
    for (int len = 2; len <= 6; ++len) {
        BlockIndex b;
        b.block = kBlocks[len];
        std::map<std::uint32_t, std::vector<int>> packed;
        const int end = std::min(b.block.end, static_cast<int>(wordlist.size()));
        for (int i = b.block.begin; i < end; ++i) {
            const std::string& entry = wordlist[static_cast<std::size_t>(i)];
            std::uint32_t key = 0;
            if (pack(entry, key)) {
                // Since i rises, a word listed twice keeps its positions in increasing order,
                // which the merge in compare_window relies on.
                packed[key].push_back(i);
            } else {
                b.odd[entry].push_back(i);
            }
        }
        // At least twice as many slots as distinct keys, and a power of two for the mask: 9 keys
        // need 18, so 32. The free slots left over are what ends a failed probe.
        std::size_t size = 16;
        while (size < packed.size() * 2) size *= 2;
        b.slots.assign(size, Slot{});
        for (const auto& [key, indices] : packed) {
            std::size_t s = slot_of(key, size - 1);
            while (b.slots[s].key != 0) s = (s + 1) & (size - 1);
            b.slots[s] = Slot{key, static_cast<std::uint32_t>(b.indices.size()),
                              static_cast<std::uint32_t>(indices.size())};
            b.indices.insert(b.indices.end(), indices.begin(), indices.end());
        }
        blocks_.push_back(std::move(b));
    }
}

const WordLookup::BlockIndex* WordLookup::find_block(const WordBlock& block) const {
    for (const auto& b : blocks_) {
        if (b.block.begin == block.begin) return b.block.end == block.end ? &b : nullptr;
    }
    return nullptr;
}

void WordLookup::find(const WordBlock& block, std::string_view word, std::vector<int>& out) const {
    out.clear();
    if (literal_) {
        const int end = list_ ? std::min(block.end, static_cast<int>(list_->size())) : 0;
        for (int i = block.begin; i < end; ++i) {
            if ((*list_)[static_cast<std::size_t>(i)] == word) out.push_back(i);
        }
        return;
    }
    const BlockIndex* b = find_block(block);
    if (!b) return;
    std::uint32_t key = 0;
    if (pack(word, key)) {
        if (const Slot* s = b->find(key)) {
            out.assign(b->indices.begin() + s->first, b->indices.begin() + s->first + s->count);
        }
    } else if (!b->odd.empty()) {
        auto it = b->odd.find(word);
        if (it != b->odd.end()) out = it->second;
    }
}

}  // namespace game
