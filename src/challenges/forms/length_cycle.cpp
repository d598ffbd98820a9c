// Mode 40: one word length at a time, walking 2, 3, 4, 5, 6 and back to 2,
// one length per accepted word. The gate is read as each window starts, and
// the windows come longest first, so one check accepts at most one window.
#include "challenges/forms/form_challenges.h"

namespace game {

std::vector<ModeRules> length_cycle_rules() {
    StepRules rules;
    rules.mode_state_update = [](PlayController& pc, rt::World&) {
        if (pc.mode_state.length_step > 4) pc.mode_state.length_step = 0;
    };
    rules.window_gate = [](const PlayController& pc, const WordWindow& win) {
        return pc.mode_state.length_step == win.length() - 2;
    };
    rules.accept_action = [](PlayController& pc, rt::World&, int, const std::string&) {
        pc.mode_state.length_step += 1;
    };
    return {{40, std::move(rules)}};
}

}  // namespace game
