// Every accepted word holds the mode's run of adjacent letters, and only the
// longer window lengths are compared.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"

namespace game {

namespace {

struct InnerStringChallenge {
    int mode;
    const char* inner;  // the required run, lowercase
    int shortest;       // the shortest window length compared (the longest is 6)
    const char* forced; // capitals, in the order the spawn bias tests them
};

constexpr InnerStringChallenge kInnerStringChallenges[] = {{25, "is", 4, "SI"}, {47, "men", 5, "MEN"}};

}  // namespace

std::vector<ModeRules> inner_string_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const InnerStringChallenge& c : kInnerStringChallenges) {
        const std::string_view inner = c.inner;
        rows.push_back({c.mode, filtered_rules([inner](const PlayController&, std::string_view word) {
                            return word.find(inner) != std::string_view::npos;
                        }, c.forced, c.shortest)});
    }
    return rows;
}

}  // namespace game
