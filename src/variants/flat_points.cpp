/*
 * Supplies the row for mode 31: default step rules with only the window scoring replaced.
 */
#include "variants/flat_points.h"

namespace game {

std::vector<ModeRules> flat_points_rules() {
    StepRules rules;
    rules.window_points = flat_window_points;
    return {{31, std::move(rules)}};
}

}  // namespace game
