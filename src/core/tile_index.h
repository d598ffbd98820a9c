// The letter tiles with their collision boxes, kept through one update phase,
// so that each falling tile's push-apart finds its neighbours without
// computing the box of every tile in the field (60 tiles asking about 60).
//
// It is exact: it is built from the tiles as they stand at the first query of
// a frame, and during the update only letter-tile code moves, grows or
// creates tiles, and it refreshes the entry of each tile it changes (the tile
// itself at the end of its update, the neighbour a push moves, a new tile at
// its creation). Destroyed and deactivated tiles are skipped at the query, as
// the world's own queries skip them. Debug builds check every answer against
// the world's query.
#pragma once
#include <vector>

#include "runtime/types.h"

namespace rt {
class World;
struct Instance;
}

namespace game {

struct LetterTile;

class TileIndex {
public:
    // The active tiles other than `self` whose boxes overlap `area`, kind by
    // kind and oldest first within a kind: the answer of
    // World::instances_overlapping over obj_A..obj_Z.
    void overlapping(rt::World& w, const LetterTile& self, const rt::Rect& area, std::vector<LetterTile*>& out);
    // A tile's position, scale or sprite has changed, or it was just made.
    void changed(rt::World& w, LetterTile& tile);

private:
    struct Entry {
        rt::Rect box;
        LetterTile* tile = nullptr;
    };
    void rebuild(rt::World& w);

    std::vector<Entry> entries_;
    long frame_ = -1;  // the frame the entries hold for
    std::vector<rt::Instance*> checked_;  // debug builds: the world's own answer
};

}  // namespace game
