// The play variants: spawn variants, flat points, Zen and Endless, and the
// mixed challenge.
#pragma once
#include <span>
#include <vector>

#include "core/mode_step.h"

namespace game {

std::vector<ModeRules> flat_points_rules();      // 31
std::vector<ModeRules> spawn_variant_rules();    // 5, 10, 30, 33
std::vector<ModeRules> zen_and_endless_rules();  // 51, 52

// The mixed challenge (50) draws from these 41 modes.
std::span<const int> mixed_challenge_pool();
// Its step: a draw whenever the score moved since the last one, then the
// drawn mode's step in full.
void run_mixed_challenge(PlayController& pc, rt::World& w);

}  // namespace game
