// Gathers every family's rows into one table by mode number and installs
// each mode's step as entry mode + 4 of a game's play script table.
#include "modes/mode_table.h"

#include <array>
#include <cassert>

#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_challenges.h"
#include "core/globals.h"
#include "core/play_scripts.h"
#include "variants/variants.h"

namespace game {

namespace {

using RulesTable = std::array<std::optional<StepRules>, kModeCount>;

// Builds a fresh table on each call, so callers may move rows out of it. The normal mode takes the
// default rules; a mode that no family lists stays empty.
RulesTable rules_table() {
    RulesTable t;
    t[kNormalMode] = StepRules{};
    for (auto family : {letter_challenge_rules, ending_challenge_rules, beginning_challenge_rules,
                        length_challenge_rules, inner_string_challenge_rules, backward_reading_rules,
                        no_repeats_rules, letter_cycle_rules, length_cycle_rules, flat_points_rules,
                        spawn_variant_rules, zen_and_endless_rules}) {
        for (ModeRules& row : family()) {
            // The number must be checked before it indexes the array, and a slot already filled
            // means that two rows claim one mode.
            assert(is_mode(row.mode) && !t[static_cast<std::size_t>(row.mode)]);
            t[static_cast<std::size_t>(row.mode)] = std::move(row.rules);
        }
    }
    return t;
}

}  // namespace

std::optional<StepRules> step_rules_for_mode(int mode) {
    if (!is_mode(mode)) return std::nullopt;
    return std::move(rules_table()[static_cast<std::size_t>(mode)]);
}

void register_play_scripts(Game& g) {
    register_core_play_scripts(g);
    RulesTable table = rules_table();
    for (int mode = 1; mode < kModeCount; ++mode) {
        std::optional<StepRules>& rules = table[static_cast<std::size_t>(mode)];
        // Tested before the rules, because this mode has its own runner and needs no row. A mode
        // with neither gets no script in this loop.
        if (mode == kMixedChallenge) {
            set_play_script(g, step_script_of_mode(mode), run_mixed_challenge);
        } else if (rules) {
            // The lambda owns its rules by move: the table is local and gone when this function
            // returns, while the script runs later.
            set_play_script(g, step_script_of_mode(mode), [rules = std::move(*rules)](PlayController& pc, rt::World& w) {
                run_mode_step(pc, w, rules);
            });
        }
    }
}

}  // namespace game
