// Mode 26: every window is read from its rightmost cell to its leftmost, and
// every accepted word scores the flat points.
#include "challenges/forms/form_challenges.h"

namespace game {

std::vector<ModeRules> backward_reading_rules() {
    StepRules rules;
    rules.read_reversed = true;
    rules.window_points = flat_window_points;
    return {{26, std::move(rules)}};
}

}  // namespace game
