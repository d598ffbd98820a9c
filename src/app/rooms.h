// The rooms of the game in their order: rm_ini first, rm_main next, and
// rm_play after rm_settings (the diagnostic overlay shows only there).
#pragma once
#include <vector>

#include "runtime/rooms.h"

namespace game {

std::vector<rt::RoomDef> game_rooms();

}  // namespace game
