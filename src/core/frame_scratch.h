// Buffers the frame path fills and empties again, kept by the game (one per
// world) so that a warm frame allocates nothing and two worlds share nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/types.h"

namespace game {

struct LetterTile;

// A tile of the word check's snapshot, with its box.
struct TileBox {
    LetterTile* tile;
    rt::Rect box;
    std::uint32_t cells = 0;  // bit i: overlaps snapshot cell i (set by the sync pass)
};

struct FrameScratch {
    std::vector<LetterTile*> near_tiles;  // a falling tile's neighbours (push-apart)
    std::vector<TileBox> check_tiles;     // the word check's tiles, kind by kind
    std::vector<int> row1_matches, row2_matches;  // a word window's list indices, per row
};

}  // namespace game
