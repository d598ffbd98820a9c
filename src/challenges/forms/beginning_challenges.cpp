// Every accepted word begins with the mode's letter.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"

namespace game {

namespace {

struct BeginningChallenge {
    int mode;
    // Compared as it stands with the word, so a capital here would match no lowercase cell letter.
    char first;          // lowercase
    const char* forced;  // its capital
};

constexpr BeginningChallenge kBeginningChallenges[] = {{8, 't', "T"}, {22, 'a', "A"}, {38, 's', "S"}};

}  // namespace

std::vector<ModeRules> beginning_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const BeginningChallenge& c : kBeginningChallenges) {
        const char first = c.first;
        // In mode 8 "to" passes and "at" is refused, as is an empty word. With no shortest length
        // given, lengths 2 to 6 are compared.
        rows.push_back({c.mode, filtered_rules([first](const PlayController&, std::string_view word) {
                            return word.starts_with(first);
                        }, c.forced)});
    }
    return rows;
}

}  // namespace game
