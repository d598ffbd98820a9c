// The table of every mode by number: the rows of every family of modes, and
// a game's play script table with each mode's step installed.
#pragma once
#include <optional>

#include "core/mode_step.h"

namespace game {

struct Game;

// The rules of a mode's step, by mode number: every mode but the mixed
// challenge, whose step runs another mode's. None for the mixed challenge
// and for numbers that are no mode.
std::optional<StepRules> step_rules_for_mode(int mode);

// The game's whole play script table: the shared scripts and every mode's
// step, each step holding its own rules.
void register_play_scripts(Game& g);

}  // namespace game
