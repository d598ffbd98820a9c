// Registers the play core's entity kinds with their numbers and names.
#pragma once
#include "runtime/kinds.h"

namespace game {

// The letter tiles, the cells, the playfield objects, the start-up object and
// the play controller obj_spawner.
void register_core_kinds(rt::KindRegistry& kinds);

}  // namespace game
