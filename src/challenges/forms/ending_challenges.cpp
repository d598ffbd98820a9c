// Every accepted word ends in the mode's letter or pair of letters; most of
// the modes compare no two-letter windows, mode 45 no three-letter ones.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"

namespace game {

namespace {

struct EndingChallenge {
    int mode;
    const char* ending;
    int shortest;        // the shortest window length compared (the longest is 6)
    const char* forced;  // capitals, in the order the spawn bias tests them
};

constexpr EndingChallenge kEndingChallenges[] = {
    {2, "ed", 3, "ED"}, {11, "e", 2, "E"}, {18, "ly", 3, "YL"}, {20, "s", 3, "S"},
    {36, "er", 3, "ER"}, {39, "n", 3, "N"}, {45, "on", 4, "NO"},
};

}  // namespace

std::vector<ModeRules> ending_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const EndingChallenge& c : kEndingChallenges) {
        const std::string_view ending = c.ending;
        rows.push_back({c.mode, filtered_rules([ending](const PlayController&, std::string_view word) {
                            return word.ends_with(ending);
                        }, c.forced, c.shortest)});
    }
    return rows;
}

}  // namespace game
