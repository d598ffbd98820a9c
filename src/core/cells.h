// The 17 cells: twelve bucket cells (obj_count11..16, obj_count21..26) and
// five rusty buckets (obj_hold1..5). Passive: tiles set their frame, the word
// check their letter.
#pragma once
#include <string>

#include "runtime/instance.h"
#include "runtime/world.h"

namespace game {

struct Cell : rt::Instance {
    std::string letter = " ";  // letter of the tile on it, " " when empty or drained
    // Frame 0 empty, 1 filled.

    void on_create(rt::World& w) override;
};

// Every cell (kinds 29..45, in order) whose bounds contain the point gets `frame`.
void set_cell_frames_at(rt::World& w, double x, double y, int frame);

}  // namespace game
