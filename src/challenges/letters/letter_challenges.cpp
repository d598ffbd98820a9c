/*
 * Turns a table of modes into rule rows. A row's letters become a word test, for any or all of
 * them, and its capitals become the tile kinds to force; filtered_rules joins the two into step
 * hooks.
 */
#include "challenges/letters/letter_challenges.h"

#include "challenges/letters/letter_rule.h"

namespace game {

namespace {

struct LetterChallenge {
    int mode;
    const char* letters;  // lowercase, as the cells hold them
    bool needs_all;       // every letter (mode 28) rather than any one
    const char* forced;   // capitals, in the order the spawn bias tests them
};

constexpr LetterChallenge kLetterChallenges[] = {
    {1, "e", false, "E"},   {4, "t", false, "T"},   {6, "a", false, "A"},   {7, "o", false, "O"},
    {9, "i", false, "I"},   {12, "n", false, "N"},  {17, "s", false, "S"},  {19, "h", false, "H"},
    {21, "r", false, "R"},  {24, "d", false, "D"},  {27, "l", false, "L"},  {28, "ti", true, "IT"},
    {29, "c", false, "C"},  {32, "u", false, "U"},  {34, "m", false, "M"},  {37, "w", false, "W"},
    {41, "f", false, "F"},  {43, "g", false, "G"},  {44, "pq", false, "QP"}, {46, "y", false, "Y"},
    {48, "b", false, "B"},  {49, "v", false, "V"},
};

}  // namespace

std::vector<ModeRules> letter_challenge_rules() {
    std::vector<ModeRules> rows;
    for (const LetterChallenge& c : kLetterChallenges) {
        const std::string_view letters = c.letters;
        // The two lambdas differ in type, so each is wrapped to give the conditional one common
        // type.
        WordTest passes = c.needs_all
            ? WordTest([letters](const PlayController&, std::string_view w) { return holds_all(w, letters); })
            : WordTest([letters](const PlayController&, std::string_view w) { return holds_any(w, letters); });
        rows.push_back({c.mode, filtered_rules(std::move(passes), c.forced)});
    }
    return rows;
}

}  // namespace game
