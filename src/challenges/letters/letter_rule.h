// What the letter and word-form challenges put into the step hooks: a window
// filter that turns each window word failing the rule into the rejected word,
// and a spawn bias that makes the due tile a required letter while none of it
// is counted. Written once here; the families fill them with their rows.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mode_step.h"

namespace game {

// A challenge's rule on one window word (one character per cell).
using WordTest = std::function<bool(const PlayController&, std::string_view word)>;

// Tests word1 and then word2, each on its own; a failing word becomes `rejected`.
StepRules::WindowFilter window_filter_of(WordTest passes, const char* rejected = kRejectedWord);

// For each kind in order, when scr_vtc counted none of it, the due tile becomes
// that kind and time 1: the last uncounted kind wins. A kind with a count of
// 0 passes either half of the spawn limit, so a forced tile always falls.
StepRules::Hook spawn_bias_of(std::vector<rt::KindId> kinds_in_test_order);
// The same for one kind that the mode's state chooses at each attempt.
StepRules::Hook spawn_bias_of(std::function<rt::KindId(const PlayController&)> kind);

// The rules of a challenge that refuses every window word failing `passes`,
// forces the kinds of `forced_capitals` (in test order) and compares the
// window lengths from `shortest` to 6.
StepRules filtered_rules(WordTest passes, std::string_view forced_capitals, int shortest = 2);

// Letter kinds from their capitals, in the order written ("IT": I, then T).
std::vector<rt::KindId> kinds_of(std::string_view capitals);

// Word tests shared by the families.
bool holds_any(std::string_view word, std::string_view letters);  // one of them somewhere
bool holds_all(std::string_view word, std::string_view letters);  // each of them somewhere

}  // namespace game
