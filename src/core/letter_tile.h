// The letter tiles obj_A .. obj_Z: one behaviour for all 26 kinds; the kind
// number says which letter a tile bears.
#pragma once
#include <span>
#include <string>

#include "core/play_room.h"
#include "runtime/instance.h"

namespace game {

// Tiles this close under the spawn point are never pushed apart.
constexpr double kPushFreeMaxY = 161;

struct LetterTile : rt::Instance {
    std::string letter;  // the kind's lowercase letter; " " once draining
    int grab = 0;        // 1 while the tile follows the touch
    int kill = 0;        // 1 once the tile fades out; never cleared
    double xlast = 1050, ylast = 100;  // where the origin stood when last grabbed
    long grabbed_in_frame = -1;        // the frame of the last grab
    int index_slot = -1;               // this tile's entry in the game's TileIndex

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_drag_end(rt::World& w) override;
    std::span<const rt::KindId> collision_kinds() const override;
    void on_collision(rt::World& w, rt::Instance& other) override;
    void on_draw(rt::World& w) override;

    char glyph() const;  // the capital the tile shows

private:
    void push_apart(rt::World& w);
    bool wins_nearest_tile_rule(rt::World& w) const;
    void grab_at_touch(rt::World& w);
    void strike(rt::World& w);
};

}  // namespace game
