/*
 * Answers overlap queries from a cached list of tile boxes, refilled by the first query of each
 * frame. The refill notes each tile's place in its index_slot, so changed() can refresh one box
 * without a search. Changes reported before that query are dropped, since the refill reads the
 * boxes as they then stand.
 */
#include "core/tile_index.h"

#include <cassert>

#include "core/letter_tile.h"
#include "core/objects.h"
#include "runtime/world.h"

namespace game {

namespace {

bool older_kind_first(const LetterTile* a, const LetterTile* b) {
    return a->kind != b->kind ? a->kind < b->kind : a->id < b->id;
}

}  // namespace

void TileIndex::rebuild(rt::World& w) {
    entries_.clear();
    for (rt::KindId k = obj_A; k <= obj_Z; ++k)
        for (rt::Instance* i : w.kind_list(k)) {
            auto* t = static_cast<LetterTile*>(i);
            t->index_slot = static_cast<int>(entries_.size());
            entries_.push_back(Entry{w.bounds(*t), t});
        }
    frame_ = w.frame();
}

void TileIndex::changed(rt::World& w, LetterTile& tile) {
    if (frame_ != w.frame()) return;  // built afresh at the next query
    const auto slot = static_cast<std::size_t>(tile.index_slot);
    // The slot may date from an earlier frame's list, so it counts only if the entry there points
    // back to this tile; otherwise the tile is appended.
    if (tile.index_slot >= 0 && slot < entries_.size() && entries_[slot].tile == &tile) {
        entries_[slot].box = w.bounds(tile);
        return;
    }
    tile.index_slot = static_cast<int>(entries_.size());
    entries_.push_back(Entry{w.bounds(tile), &tile});
}

void TileIndex::overlapping(rt::World& w, const LetterTile& self, const rt::Rect& area,
                            std::vector<LetterTile*>& out) {
    if (frame_ != w.frame()) rebuild(w);
    out.clear();
    if (area.empty()) return;
    for (const Entry& e : entries_) {
        // Rect::overlaps without its early exits: most entries miss, and
        // branches on each edge mispredict.
        const bool hit = (e.box.left < area.right) & (area.left < e.box.right) & (e.box.top < area.bottom) &
                         (area.top < e.box.bottom);
        // An empty box inside the area passes the edge tests (left and right both 5 in 0..10: 5 <
        // 10 and 0 < 5), so it is turned away separately.
        if (hit && !e.box.empty() && e.tile != &self && e.tile->active()) out.push_back(e.tile);
    }
    // Few answers, mostly in order already (tiles made during the frame are
    // appended): an insertion sort.
    for (std::size_t n = 1; n < out.size(); ++n)
        for (std::size_t m = n; m > 0 && older_kind_first(out[m], out[m - 1]); --m) std::swap(out[m], out[m - 1]);
#ifndef NDEBUG
    w.instances_overlapping(self, area, obj_A, obj_Z, checked_);
    assert(checked_.size() == out.size());
    for (std::size_t n = 0; n < out.size(); ++n) assert(checked_[n] == out[n]);
#endif
}

}  // namespace game
