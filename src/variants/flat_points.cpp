// Mode 31: every accepted word scores the flat points.
#include "variants/variants.h"

namespace game {

std::vector<ModeRules> flat_points_rules() {
    StepRules rules;
    rules.window_points = flat_window_points;
    return {{31, std::move(rules)}};
}

}  // namespace game
