// The normal-mode step, written once. Every other mode is a row of rules: the
// values of its step hooks. A hook left empty behaves as in mode 0.
#pragma once
#include <functional>
#include <string>

#include "core/play_controller.h"
#include "core/word_lookup.h"
#include "runtime/world.h"

namespace game {

// One word window of a bucket row: adjacent columns first..last (1-based).
struct WordWindow {
    int order = 0;  // 1..15, the order windows are tested in
    int first_column = 1, last_column = 6;
    int length() const { return last_column - first_column + 1; }
    WordBlock block;     // the word-list block its words are compared with
    double points = 0;   // mode 0's points for a match
};
extern const WordWindow kWordWindows[15];

constexpr const char* kRejectedWord = "nullyyyy";

struct StepRules {
    using Hook = std::function<void(PlayController&, rt::World&)>;
    using WindowFilter = std::function<void(PlayController&, rt::World&, const WordWindow&)>;
    using AcceptAction = std::function<void(PlayController&, rt::World&, int row, const std::string& word)>;

    // Phase 2. Empty: while strike > 3 add the score to the running points
    // counter and make sure the game-over screen exists; else count time down.
    Hook game_over_block;
    // After the game-over block, before the spawn test.
    Hook mode_state_update;
    // In a spawn attempt, after the difficulty draw, before xspawn is drawn.
    Hook random_removal;
    // After the letter draw, before the spawn limit; may change spawn_index and time.
    Hook spawn_bias;
    // The spawn-limit test when a vowel is due. Empty: lettermax <= (vowels + 1) / 5.
    std::function<bool(const PlayController&)> vowel_cap;
    // Right after a tile is created; `vowel_test` says which test let it through.
    // Empty: scr_time.
    std::function<void(PlayController&, rt::World&, bool vowel_test)> delay_rule;
    // Before a window's words are built; false skips the window. Empty: all open.
    std::function<bool(const PlayController&, const WordWindow&)> window_gate;
    // Cells joined into a window's words: false lowest column first, true reversed.
    bool read_reversed = false;
    // After both words are built, before the comparison; may replace a word by
    // a rejected-word value.
    WindowFilter window_filter;
    // Window lengths compared with the list (index = length).
    bool searched_length[7] = {false, false, true, true, true, true, true};
    // Points per match. Empty: the window's own points.
    std::function<double(const PlayController&, const WordWindow&)> window_points;
    // At each match, for the matched row (1 or 2) and its word.
    AcceptAction accept_action;
};

// One row of a family's table: a mode and the rules of its step.
struct ModeRules {
    int mode = 0;
    StepRules rules;
};

// Compares only the window lengths from `shortest` to `longest`.
inline void search_only(StepRules& rules, int shortest, int longest) {
    for (int length = 2; length <= 6; ++length) {
        rules.searched_length[length] = length >= shortest && length <= longest;
    }
}

// Flat points: every accepted window word scores the same, whatever its
// length (flat points and backward reading).
constexpr double kFlatPoints = 25;
inline double flat_window_points(const PlayController&, const WordWindow&) { return kFlatPoints; }

// The normal step with the given rules.
void run_mode_step(PlayController& pc, rt::World& w, const StepRules& rules);

// Parts of the step, exposed for tests and for steps that reuse them.
void run_game_over_block(PlayController& pc, rt::World& w);
void run_spawn_attempt(PlayController& pc, rt::World& w, const StepRules& rules);
void run_word_check(PlayController& pc, rt::World& w, const StepRules& rules);
void run_record_write(PlayController& pc, rt::World& w);

}  // namespace game
