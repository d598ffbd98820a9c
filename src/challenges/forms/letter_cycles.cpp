// Modes 14 and 42: the required letter walks a to z and back to a, one letter
// per accepted word. The mode state update sets the letter from the index
// before it wraps the index, so the step that wraps still requires the old
// letter while the spawn bias already forces A.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"
#include "core/objects.h"

namespace game {

namespace {

struct LetterCycle {
    int mode;
    bool first_letter_only;  // 42: the word begins with the letter; 14: holds it
};

constexpr LetterCycle kLetterCycles[] = {{14, false}, {42, true}};

char current_letter(const PlayController& pc) {
    const std::string& letter = pc.mode_state.cycle_letter;
    return letter.empty() ? '\0' : letter[0];
}

}  // namespace

std::vector<ModeRules> letter_cycle_rules() {
    std::vector<ModeRules> rows;
    for (const LetterCycle& c : kLetterCycles) {
        StepRules rules;
        rules.mode_state_update = [](PlayController& pc, rt::World&) {
            ModeState& s = pc.mode_state;
            if (s.cycle_index >= 0 && s.cycle_index <= 25) {
                s.cycle_letter.assign(1, static_cast<char>('a' + s.cycle_index));
            }
            if (s.cycle_index > 25) s.cycle_index = 0;
        };
        rules.spawn_bias = spawn_bias_of(
            [](const PlayController& pc) { return static_cast<rt::KindId>(obj_A + pc.mode_state.cycle_index); });
        if (c.first_letter_only) {
            rules.window_filter = window_filter_of([](const PlayController& pc, std::string_view word) {
                return !word.empty() && word.front() == current_letter(pc);
            });
        } else {
            rules.window_filter = window_filter_of([](const PlayController& pc, std::string_view word) {
                return word.find(current_letter(pc)) != std::string_view::npos;
            });
        }
        rules.accept_action = [](PlayController& pc, rt::World&, int, const std::string&) {
            pc.mode_state.cycle_index += 1;
        };
        rows.push_back({c.mode, std::move(rules)});
    }
    return rows;
}

}  // namespace game
