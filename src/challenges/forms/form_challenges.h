// The word-form challenges, a table of rule rows per family: endings,
// beginnings, lengths, inner strings, backward reading, no repeats, letter
// cycles and the length cycle.
#pragma once
#include <vector>

#include "core/mode_step.h"

namespace game {

std::vector<ModeRules> ending_challenge_rules();        // 2, 11, 18, 20, 36, 39, 45
std::vector<ModeRules> beginning_challenge_rules();     // 8, 22, 38
std::vector<ModeRules> length_challenge_rules();        // 3, 15, 16, 23, 35
std::vector<ModeRules> inner_string_challenge_rules();  // 25, 47
std::vector<ModeRules> backward_reading_rules();        // 26
std::vector<ModeRules> no_repeats_rules();              // 13
std::vector<ModeRules> letter_cycle_rules();            // 14, 42
std::vector<ModeRules> length_cycle_rules();            // 40

// The value that refuses a repeated word, and fills slot 0 of the list.
constexpr const char* kNoRepeatMarker = "nulllly";

}  // namespace game
