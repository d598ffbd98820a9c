// Only some window lengths are compared with the word list; the others never
// score, never drain and so never shield the shorter windows inside them.
#include "challenges/forms/form_challenges.h"

namespace game {

namespace {

struct LengthChallenge {
    int mode;
    int shortest, longest;  // window lengths compared
};

constexpr LengthChallenge kLengthChallenges[] = {{3, 3, 6}, {15, 2, 3}, {16, 4, 6}, {23, 4, 4}, {35, 5, 6}};

}  // namespace

std::vector<ModeRules> length_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const LengthChallenge& c : kLengthChallenges) {
        StepRules rules;
        search_only(rules, c.shortest, c.longest);
        rows.push_back({c.mode, std::move(rules)});
    }
    return rows;
}

}  // namespace game
