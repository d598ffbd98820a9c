/*
 * Starts each new cell empty with the sprite of its group, and sets the frame of the cells under a
 * given point.
 */
#include "core/cells.h"

#include "core/objects.h"

namespace game {

void Cell::on_create(rt::World& w) {
    letter.assign(1, ' ');
    frame = 0;
    sprite = w.sprites().find(kind <= last_bucket_cell ? "spr_cell" : "spr_rusty");
}

void set_cell_frames_at(rt::World& w, double x, double y, int frame) {
    for (rt::KindId c = first_cell; c <= last_cell; ++c) {
        for (rt::Instance* cell : w.all_of(c)) {
            if (w.bounds(*cell).contains(x, y)) cell->frame = frame;
        }
    }
}

}  // namespace game
