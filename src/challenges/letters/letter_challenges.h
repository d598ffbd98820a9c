// The letter challenges: every accepted word holds the mode's letter (mode 28
// both of two, mode 44 either of two), and the due tile is forced to a
// required letter while none of it is counted.
#pragma once
#include <vector>

#include "core/mode_step.h"

namespace game {

std::vector<ModeRules> letter_challenge_rules();

}  // namespace game
