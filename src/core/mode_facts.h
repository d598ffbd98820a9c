// The facts of every mode, by mode number: its banner title and, for a
// challenge, the sentence of its card in the challenge list. The number of
// modes and the numbers of the kinds of mode follow from this one table;
// each mode's step rules are rows of its family (modes/mode_table.h).
#pragma once
#include <iterator>
#include <string_view>

namespace game {

// The struct carries no mode number: a row's position in kModeFacts is its number, and the numbers
// written beside the rows are comments that nothing checks. The rows are filled by position, title
// first and card second; both are string_views, so swapping the two texts would still compile.
struct ModeFacts {
    // Mode 0's blank is a one-character string, so it stays distinct from the empty view
    // mode_title returns for a number outside the table.
    std::string_view title;  // the play banner; mode 0's is one blank
    std::string_view card;   // a challenge's card sentence; empty for the other modes
};

// Mode 0 is the normal mode, then the challenges, then Zen and Endless.
inline constexpr ModeFacts kModeFacts[] = {
    /*  0 */ {" ", ""},
    /*  1 */ {"Easy E", "Only words with the letter 'E' will be accepted!"},
    /*  2 */ {"ChallengED", "Only words that end in 'ED' will be accepted!"},
    /*  3 */ {"Two Too Easy", "Two Letter words will not be accepted!"},
    /*  4 */ {"T Time", "Only words with the letter 'T' will be accepted!"},
    /*  5 */ {"Drying Up", "Random letters will disappear!"},
    /*  6 */ {"A Game", "Only words with the letter 'A' will be accepted!"},
    /*  7 */ {"Oh Boy", "Only words with the letter 'O' will be accepted!"},
    /*  8 */ {"StarT Time", "Only words beginning with the letter 'T' will be accepted!"},
    /*  9 */ {"I On The Prize", "Only words with the letter 'I' will be accepted"},
    /* 10 */ {"Nice and EAsy", "Only A's and E's will spawn for vowels!"},
    /* 11 */ {"E Theme Game", "Only words ending in 'E' will be accepted!"},
    /* 12 */ {"eNgaging assigNmeNt", "Only words with the letter 'N' will be accepted!"},
    /* 13 */ {"No Repeats", "Words can't be repeated!"},
    /* 14 */ {"Go Through It All", "To be accepted, word must contain 'A', then 'B', then 'C', etc."},
    /* 15 */ {"Short Stuff", "Only two and three letter words will be accepted!"},
    /* 16 */ {"Getting Long", "Only words with 4 letters or more will be accepted!"},
    /* 17 */ {"Super S", "Only words with the letter 'S' will be accepted!"},
    /* 18 */ {"Really Jolly Rally", "Only words ending in 'LY' will be accepted!"},
    /* 19 */ {"Hahahah", "Only words with the letter 'H' will be accepted!"},
    /* 20 */ {"This Bonus Fuss", "Only 3+ letter words ending in 'S' will be accepted!"},
    /* 21 */ {"RRRRev It Up", "Only words with the letter 'R' will be accepted"},
    /* 22 */ {"All A Agony", "Only words beginning with 'A' will be accepted!"},
    /* 23 */ {"4 Square", "Only four letter words will be accepted!"},
    /* 24 */ {"worD", "Only words with the letter 'D' will be accepted!"},
    /* 25 */ {"Is -is- In It?", "Only 4+ letter words containing 'IS' will be accepted!"},
    /* 26 */ {"sdrawkcaB", "Only words spelled backwards will be accepted!"},
    /* 27 */ {"unLimit the L", "Only words with the letter 'L' will be accepted!"},
    /* 28 */ {"Cross Your T's And Dot Your I's", "Only words with both an 'I' and a 'T' will be accepted!"},
    /* 29 */ {"See All These C's", "Only words with the letter 'C' will be accepted!"},
    /* 30 */ {"Rain Storm", "Letters will spawn in large groups!"},
    /* 31 */ {"Length Doesn't Matter", "All words are worth 25 points!"},
    /* 32 */ {"All for You", "Only words with the letter 'U' will be accepted!"},
    /* 33 */ {"I Owe You", "Only I's, O's, and U's will spawn for vowels!"},
    /* 34 */ {"Many M's", "Only words with the letter 'M' will be accepted!"},
    /* 35 */ {"Big Boys", "Only five and six letter words will be accepted!"},
    /* 36 */ {"Utter Overachiever", "Only words ending in 'ER' will be accepted!"},
    /* 37 */ {"Wild Words", "Only words with the letter 'W' will be accepted!"},
    /* 38 */ {"Savory Start", "Only words beginning with 'S' will be accepted!"},
    /* 39 */ {"Fun Spawn Rain Game", "Only words ending with 'N' will be accepted!"},
    /* 40 */ {"Short to Long and Repeat", "Accepted word lengths will cycle; first 2, then 3, then 4, etc"},
    /* 41 */ {"Full of Fury", "Only words with the letter 'F' will be accepted!"},
    /* 42 */ {"Starting Cycle", "To be accepted, word must start with 'A', then 'B', then 'C', etc."},
    /* 43 */ {"Good Game", "Only words with the letter 'G' will be accepted!"},
    /* 44 */ {"Mind Your P's and Q's", "Only words with a 'P' or 'Q' will be accepted!"},
    /* 45 */ {"It's On", "Only 4+ letter words ending in 'ON' will be accepted!"},
    /* 46 */ {"Why Me?", "Only words with the letter 'Y' will be accepted!"},
    /* 47 */ {"It's Raining Men!", "Only 5+ letter words containing 'MEN' will be accepted!"},
    /* 48 */ {"Bravo!", "Only words with the letter 'B' will be accepted!"},
    /* 49 */ {"V is for Verbs", "Only words with the letter 'V' will be accepted!"},
    /* 50 */ {"Some of Everything!", "A random challenge will take effect when a word is accepted."},
    /* 51 */ {"Zen Mode", ""},
    /* 52 */ {"Endless Mode", ""},
};

// Counted from the table at compile time: rows 0 to 52 give 53. A row inserted in the middle
// renumbers every row after it, while the challenge families write their mode numbers as literals
// (26 for backward reading, 40 for the length cycle), so those would then meet the wrong title and
// card.
constexpr int kModeCount = static_cast<int>(std::size(kModeFacts));
constexpr int kNormalMode = 0;
// The last row, 53 - 1 = 52. LetterTile::strike compares the game's mode with this to leave out
// the first water line and the step to Song_1, so a row added after Endless would take over that
// exception.
constexpr int kEndlessMode = kModeCount - 1;
// Taken by position, 52 - 1 = 51, so the Zen row has to stay directly before the Endless row.
constexpr int kZenMode = kEndlessMode - 1;
// The number of the last challenge and also their count, 51 - 1 = 50, because mode 0 stands before
// them. A new challenge placed just before Zen raises this and shifts Zen and Endless by one.
constexpr int kChallenges = kZenMode - 1;  // modes 1..kChallenges
// Follows the end of the challenge range, so a challenge appended after row 50 would become the
// mixed one in its place.
constexpr int kMixedChallenge = kChallenges;  // the last challenge plays others' rules

// The upper bound is exclusive: 52 passes, 53 and -1 do not. The lookups below rely on it before
// they index the table.
constexpr bool is_mode(int mode) { return mode >= 0 && mode < kModeCount; }
// Both ends are inclusive, so 1 and 50 pass while 0, 51 and 52 are modes but no challenges.
constexpr bool is_challenge(int mode) { return mode >= 1 && mode <= kChallenges; }

// Empty for a number that is no mode.
constexpr std::string_view mode_title(int mode) {
    // The range test comes first, so kModeFacts is never indexed out of bounds. The view points at
    // a string literal and stays valid for the whole run.
    return is_mode(mode) ? kModeFacts[mode].title : std::string_view();
}
constexpr std::string_view challenge_sentence(int challenge) {
    // Tests is_mode rather than is_challenge: 0, 51 and 52 reach their own rows, whose cards are
    // empty, and 53 gets the default view, so a caller sees an empty sentence in either case.
    return is_mode(challenge) ? kModeFacts[challenge].card : std::string_view();
}

}  // namespace game
