// Flat points: every accepted window word scores the same, whatever its length.
#pragma once
#include <vector>

#include "core/mode_step.h"

namespace game {

constexpr double kFlatPoints = 25;
inline double flat_window_points(const PlayController&, const WordWindow&) { return kFlatPoints; }

std::vector<ModeRules> flat_points_rules();  // 31

}  // namespace game
