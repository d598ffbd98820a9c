// The play variants and modes, and the table of every mode's step.
#pragma once
#include <span>
#include <vector>

#include "core/mode_step.h"

namespace game {

std::vector<ModeRules> spawn_variant_rules();    // 5, 10, 30, 33
std::vector<ModeRules> zen_and_endless_rules();  // 51, 52

// The mixed challenge (50) draws from these 41 modes.
std::span<const int> mixed_challenge_pool();
// Its step: a draw whenever the score moved since the last one, then the
// drawn mode's step in full.
void run_mixed_challenge(PlayController& pc, rt::World& w);

// The rules of a mode's step, by mode number: every mode but the mixed
// challenge, whose step runs another mode's. Null for the mixed challenge
// and for numbers outside 0..52.
const StepRules* step_rules_for_mode(int mode);

// The whole play script table: the shared scripts and every mode's step.
void register_play_scripts();

}  // namespace game
