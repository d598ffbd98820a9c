/*
 * Builds the step hooks that enforce a letter rule. One side works on words: the filter overwrites
 * a window word that fails its test. The other works on tiles: once the letters are counted, the
 * bias replaces the chosen kind so that a needed letter comes up. filtered_rules ties both to a
 * range of window lengths.
 */
#include "challenges/letters/letter_rule.h"

#include "core/objects.h"

namespace game {

StepRules::WindowFilter window_filter_of(WordTest passes, const char* rejected) {
    // Only the pointer is kept, so the rejected text must outlive the hook, as a string literal
    // does.
    return [passes = std::move(passes), rejected](PlayController& pc, rt::World&, const WordWindow&) {
        // Both words are judged before either changes.
        const bool first_passes = passes(pc, pc.word1);
        const bool second_passes = passes(pc, pc.word2);
        if (!first_passes) pc.word1 = rejected;
        if (!second_passes) pc.word2 = rejected;
    };
}

StepRules::Hook spawn_bias_of(std::vector<rt::KindId> kinds_in_test_order) {
    return [kinds = std::move(kinds_in_test_order)](PlayController& pc, rt::World&) {
        for (rt::KindId kind : kinds) {
            if (pc.lettermax[static_cast<std::size_t>(kind)] == 0) {
                pc.spawn_index = kind;
                pc.time = 1;
            }
        }
    };
}

StepRules::Hook spawn_bias_of(std::function<rt::KindId(const PlayController&)> kind_of) {
    return [kind_of = std::move(kind_of)](PlayController& pc, rt::World&) {
        // The kind indexes lettermax unchecked, so the mode's state must be in range before the
        // spawn attempt.
        const rt::KindId kind = kind_of(pc);
        if (pc.lettermax[static_cast<std::size_t>(kind)] == 0) {
            pc.spawn_index = kind;
            pc.time = 1;
        }
    };
}

StepRules filtered_rules(WordTest passes, std::string_view forced_capitals, int shortest) {
    StepRules rules;
    rules.window_filter = window_filter_of(std::move(passes));
    rules.spawn_bias = spawn_bias_of(kinds_of(forced_capitals));
    search_only(rules, shortest, 6);
    return rules;
}

std::vector<rt::KindId> kinds_of(std::string_view capitals) {
    std::vector<rt::KindId> kinds;
    for (char c : capitals) kinds.push_back(letter_kind(c));
    return kinds;
}

bool holds_any(std::string_view word, std::string_view letters) {
    return word.find_first_of(letters) != std::string_view::npos;
}

// One occurrence serves a repeated letter, and an empty letter list passes every word. For "ti",
// "time" passes and "ten" fails.
bool holds_all(std::string_view word, std::string_view letters) {
    for (char c : letters) {
        if (word.find(c) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace game
