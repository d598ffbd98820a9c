// Rooms: named screens in a fixed order, each a list of instances to place
// when the room starts.
#pragma once
#include <string>
#include <vector>

#include "runtime/types.h"

namespace rt {

struct Placement {
    KindId kind = kNoKind;
    double x = 0, y = 0;
    int depth = 0;
};

struct RoomDef {
    std::string name;
    std::vector<Placement> instances;  // created in this order when the room starts
    Color background = kBlack;
    double view_x = 0, view_y = 0;     // camera view position at room start
};

// The camera view: the part of the room shown on the screen.
struct View {
    double x = 0, y = 0;
    double w = 1080, h = 1920;
    bool operator==(const View&) const = default;
};

}  // namespace rt
