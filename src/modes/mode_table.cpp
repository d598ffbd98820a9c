// Gathers every family's rows into one table by mode number and installs
// each mode's step as entry mode + 4 of the play script table.
#include <array>
#include <cassert>
#include <optional>

#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_challenges.h"
#include "core/globals.h"
#include "core/play_scripts.h"
#include "modes/mode_table.h"
#include "variants/variants.h"

namespace game {

namespace {

using RulesTable = std::array<std::optional<StepRules>, kEndlessMode + 1>;

const RulesTable& rules_table() {
    static const RulesTable table = [] {
        RulesTable t;
        t[kNormalMode] = StepRules{};
        for (auto family : {letter_challenge_rules, ending_challenge_rules, beginning_challenge_rules,
                            length_challenge_rules, inner_string_challenge_rules, backward_reading_rules,
                            no_repeats_rules, letter_cycle_rules, length_cycle_rules, flat_points_rules,
                            spawn_variant_rules, zen_and_endless_rules}) {
            for (ModeRules& row : family()) {
                assert(row.mode >= 0 && row.mode <= kEndlessMode && !t[row.mode]);
                t[static_cast<std::size_t>(row.mode)] = std::move(row.rules);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

const StepRules* step_rules_for_mode(int mode) {
    if (mode < 0 || mode > kEndlessMode) return nullptr;
    const std::optional<StepRules>& rules = rules_table()[static_cast<std::size_t>(mode)];
    return rules ? &*rules : nullptr;
}

void register_play_scripts() {
    register_core_play_scripts();
    for (int mode = 1; mode <= kEndlessMode; ++mode) {
        if (mode == kMixedChallenge) {
            set_play_script(step_script_of_mode(mode), run_mixed_challenge);
        } else if (const StepRules* rules = step_rules_for_mode(mode)) {
            set_play_script(step_script_of_mode(mode),
                            [rules](PlayController& pc, rt::World& w) { run_mode_step(pc, w, *rules); });
        }
    }
}

}  // namespace game
