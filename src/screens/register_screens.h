// Registers the screens' entity kinds and describes the screen rooms.
#pragma once
#include <vector>

#include "runtime/kinds.h"
#include "runtime/rooms.h"

namespace game {

void register_screen_kinds(rt::KindRegistry& kinds);

// rm_main, rm_mode, rm_challenges, rm_settings and rm_tutorial with their
// instances (rm_ini and rm_play are the play core's).
std::vector<rt::RoomDef> screen_rooms();

}  // namespace game
