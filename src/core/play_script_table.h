// The play script table's shape: the shared play scripts (0 scr_vtc,
// 1 scr_spawn, 2 scr_delete, 3 scr_time) and the mode steps (entry mode + 4;
// 55 Zen, 56 Endless). Each game owns its table (Game::scripts).
#pragma once
#include <array>
#include <functional>

#include "core/mode_facts.h"

namespace rt {
class World;
}

namespace game {

struct PlayController;

using PlayScript = std::function<void(PlayController&, rt::World&)>;

constexpr int scr_vtc = 0;
constexpr int scr_spawn = 1;
constexpr int scr_delete = 2;
constexpr int scr_time = 3;
constexpr int kFirstModeScript = 4;
constexpr int kPlayScriptCount = kFirstModeScript + kModeCount;
constexpr int step_script_of_mode(int mode) { return mode + kFirstModeScript; }

using PlayScriptTable = std::array<PlayScript, kPlayScriptCount>;

// Entries 0..3 and the step of mode 0; the table a new game starts with.
PlayScriptTable core_play_script_table();

}  // namespace game
