// The play controller obj_spawner: one per play field. It holds every
// per-game value and runs the step of the current mode once per frame, as
// entry mode + 4 of the play script table.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/mode_facts.h"
#include "core/objects.h"
#include "runtime/instance.h"

namespace game {

// The state that a few modes keep, each member typed for the mode that uses
// it; a new controller (a new game) starts every member at its start value.
// The diagnostic overlay prints them on its "modevar" and "modevar1" lines: a
// game plays one mode, so at most one member of a line leaves its start value.
struct ModeState {
    // "modevar"
    std::vector<std::string> accepted_words;  // no repeats: slots, "" empty; none before the first step
    int cycle_index = 0;                      // letter cycles: the current letter's place in a..z
    int length_step = 0;                      // length cycle: the compared length less 2
    rt::InstanceId removed_tile = 0;          // random removal: the tile chosen last
    // "modevar1"
    std::string cycle_letter;   // letter cycles: the current letter; none before the first step
    int burst_frames_left = 0;  // bursts: spawn attempts still forced
};
// The overlay's texts of the two lines.
std::string modevar_text(const ModeState& state);
std::string modevar1_text(const ModeState& state);

struct PlayController : rt::Instance {
    // Settings and best score, read on creation.
    double music_setting = 1, sfx_setting = 1, man_check = 0;
    double high_score = 0;

    double strike = 0;
    double time = 30;  // frames to the next spawn attempt
    double check = 0;  // 1: the next step runs the word check

    // Draws of a spawn attempt.
    double random_number_index = 0, random_score_factor = 0;
    double score_difficulty_check = 0, score_factor = 0;
    double difficulty = 0;
    double xspawn = 50, yspawn = 115;

    // Letter counts (scr_vtc) and the next letter (scr_spawn).
    int spawn_index = 3;
    double spawn_vowel = 0;
    double vowel_count = 0, consonant_count = 0;
    double vtc_ratio = 0;
    double timeto = 120;
    std::array<double, obj_Z + 1> lettermax{};  // slots obj_A..obj_Z used

    double adscore = 0;
    std::string word1 = "nullyyyy", word2 = "nullyyyy";
    double word_check = 0;
    std::string countobj = "null", lettercheck = "null";
    double countx = 0, county = 0;
    std::string set_letter = " ";
    double save = 0;
    double juggle = 0, juggle_check = 0;

    ModeState mode_state;
    // The mixed challenge: the score at its last draw and the mode it drew.
    double modevar50 = 1;
    int modevar51 = 0;
    std::string text;  // the mode banner

    // Loop counters and word-check scratch that steps set before use.
    int i = 0, j = 0, k = 0;
    rt::KindId counto = 0, letterc = 0;

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
    void on_key_space(rt::World& w) override;
    void on_drag_start_anywhere(rt::World& w) override;
    void on_drag_end_anywhere(rt::World& w) override;
};

}  // namespace game
