// Mode 13: each word scores at most once a game. The accepted words stand in
// a list of slots: slot 0 the marker, written at the start of every step; a
// word accepted in row r at index n + r, n being the list's length then, so
// the slots between stay empty. The list is emptied once, when the game-over
// screen is created.
#include "challenges/forms/form_challenges.h"
#include "challenges/letters/letter_rule.h"
#include "core/objects.h"

namespace game {

namespace {

bool not_accepted_yet(const PlayController& pc, std::string_view word) {
    for (const std::string& slot : pc.mode_state.accepted_words) {
        if (!slot.empty() && slot == word) return false;
    }
    return true;
}

}  // namespace

std::vector<ModeRules> no_repeats_rules() {
    StepRules rules;
    // The marker comes right after the rain drop, before the game-over block,
    // which this hook also stands for.
    rules.game_over_block = [](PlayController& pc, rt::World& w) {
        std::vector<std::string>& list = pc.mode_state.accepted_words;
        if (list.empty()) list.resize(1);
        list[0] = kNoRepeatMarker;
        const bool creates_screen = pc.strike > 3 && !w.exists(obj_lose_screen);
        run_game_over_block(pc, w);
        if (creates_screen) list.clear();
    };
    rules.window_filter = window_filter_of(not_accepted_yet, kNoRepeatMarker);
    rules.accept_action = [](PlayController& pc, rt::World&, int row, const std::string& word) {
        std::vector<std::string>& list = pc.mode_state.accepted_words;
        const std::size_t at = list.size() + static_cast<std::size_t>(row);
        list.resize(at + 1);
        list[at] = word;
    };
    return {{13, std::move(rules)}};
}

}  // namespace game
