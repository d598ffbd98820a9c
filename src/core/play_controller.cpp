/*
 * Sets up a new game, hands each frame to the current mode's step, draws the score texts and
 * tracks juggling. Creation reads settings and the mode's best score, then resets the values that
 * later steps share. Drag events change only the juggle count and its arming flag, which the spawn
 * delay reads later. The two text functions at the end turn the mode state into overlay lines.
 */
#include "core/play_controller.h"

#include "core/format.h"
#include "core/globals.h"
#include "core/play_room.h"
#include "core/play_scripts.h"
#include "core/sounds.h"
#include "core/save_file.h"

namespace game {

void PlayController::on_create(rt::World& w) {
    Game& g = game_of(w);
    {
        SaveFile file(w);
        music_setting = file.read("settings", "music", 1);
        sfx_setting = file.read("settings", "sfx", 1);
        high_score = file.read("records", record_key(g.mode), 0);
        man_check = file.read("settings", "man", 0);
    }
    g.score = 0;
    strike = 0;
    difficulty = 0;
    // Both check controls must already be placed: 0 keeps the button, another value keeps the
    // automatic area.
    if (man_check == 0) {
        w.deactivate_kind(obj_check_area);
    } else {
        w.deactivate_kind(obj_check);
    }
    // With the normal countdown the first spawn attempt falls in the 30th step.
    time = 30;
    random_number_index = random_score_factor = score_difficulty_check = score_factor = 0;
    w.random().randomize();
    xspawn = 50;
    yspawn = 115;
    g.xlast = g.ylast = 0;
    spawn_index = obj_A;
    spawn_vowel = vowel_count = consonant_count = vtc_ratio = 0;
    timeto = 120;
    lettermax.fill(0);

    restart_sound_loops(w.sound(), music_setting == 1, sfx_setting == 1);

    adscore = 0;
    check = 0;
    word1 = word2 = "nullyyyy";
    word_check = 0;
    countobj = lettercheck = "null";
    countx = county = 0;
    set_letter = " ";
    save = 0;
    juggle = juggle_check = 0;
    w.set_drag_time(0);
    mode_state = ModeState{};
    modevar50 = 1;
    modevar51 = 0;
    text = mode_title(g.mode);
}

void PlayController::on_step(rt::World& w) {
    run_play_script(step_script_of_mode(game_of(w).mode), *this, w);
}

void PlayController::on_key_space(rt::World& w) { game_of(w).score += 10; }

void PlayController::on_draw(rt::World& w) {
    const Game& g = game_of(w);
    rt::DrawList& d = w.draw();
    d.set_color(rt::kWhite);
    d.set_font(g.fnt_tomble_wusk);
    d.set_halign(rt::HAlign::left);
    d.set_valign(rt::VAlign::middle);
    if (strike < 4) {
        // Shows the running score as best once it passes the stored one, without changing
        // high_score.
        const double best = g.score < high_score ? high_score : g.score;
        d.text_transformed(710, 1880, "Best: " + whole_number(best), 0.8, 0.8);
        d.text_transformed(250, 1880, "Score: " + whole_number(g.score), 0.8, 0.8);
    }
    d.set_halign(rt::HAlign::center);
    d.text(540, 50, text);
}

// Juggling: a drag that starts in the rain area arms it; each drag ending there
// while armed counts; any other drag end halves the count and disarms.
void PlayController::on_drag_start_anywhere(rt::World& w) {
    // A start below the line leaves the flag as it was, so an armed series survives it.
    if (w.touch().y <= kRainAreaMaxY) juggle_check = 1;
}

void PlayController::on_drag_end_anywhere(rt::World& w) {
    if (w.touch().y <= kRainAreaMaxY && juggle_check == 1) {
        juggle += 1;
    } else {
        // Rounding keeps the count whole, with halves going to the even number: 5 becomes 2, 3
        // becomes 2 and 1 becomes 0.
        juggle = round_half_even(juggle / 2);
        juggle_check = 0;
    }
}

std::string modevar_text(const ModeState& state) {
    if (!state.accepted_words.empty()) {
        std::string out = "[";
        for (std::size_t n = 0; n < state.accepted_words.size(); ++n) {
            // Empty slots still get their comma, so an empty slot followed by "cat" prints as
            // "[,cat]".
            out += (n ? "," : "") + state.accepted_words[n];
        }
        return out + "]";
    }
    if (state.cycle_index != 0) return std::to_string(state.cycle_index);
    if (state.length_step != 0) return std::to_string(state.length_step);
    if (state.removed_tile != 0) return "tile " + std::to_string(state.removed_tile);
    return "0";
}

std::string modevar1_text(const ModeState& state) {
    if (!state.cycle_letter.empty()) return state.cycle_letter;
    return std::to_string(state.burst_frames_left);
}

}  // namespace game
