// Every accepted word begins with the mode's letter.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"

namespace game {

namespace {

struct BeginningChallenge {
    int mode;
    char first;   // lowercase
    char forced;  // its capital
};

constexpr BeginningChallenge kBeginningChallenges[] = {{8, 't', 'T'}, {22, 'a', 'A'}, {38, 's', 'S'}};

}  // namespace

std::vector<ModeRules> beginning_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const BeginningChallenge& c : kBeginningChallenges) {
        StepRules rules;
        const char first = c.first;
        rules.window_filter = window_filter_of(
            [first](const PlayController&, std::string_view word) { return word.starts_with(first); });
        rules.spawn_bias = spawn_bias_of({letter_kind(c.forced)});
        rows.push_back({c.mode, std::move(rules)});
    }
    return rows;
}

}  // namespace game
