// The table of every mode by number: the rows of every family of modes, and
// the play script table with each mode's step installed.
#pragma once

#include "core/mode_step.h"

namespace game {

// The rules of a mode's step, by mode number: every mode but the mixed
// challenge, whose step runs another mode's. Null for the mixed challenge
// and for numbers outside 0..52.
const StepRules* step_rules_for_mode(int mode);

// The whole play script table: the shared scripts and every mode's step.
void register_play_scripts();

}  // namespace game
