/*
 * Advances a play field by one frame and holds the table of word windows. A step creates a rain
 * drop, handles game over or the countdown, tries to spawn a letter when time runs out, then runs
 * a requested word check and record write. The stages talk through the controller's fields, so
 * their order matters. Hooks in StepRules replace or extend single stages.
 */
#include "core/mode_step.h"

#include "core/globals.h"
#include "core/play_room.h"
#include "core/play_scripts.h"
#include "core/playfield.h"
#include "core/save_file.h"

namespace game {

const WordWindow kWordWindows[15] = {
    {1, 1, 6, kBlocks[6], 105}, {2, 1, 5, kBlocks[5], 66},  {3, 2, 6, kBlocks[5], 66},
    {4, 1, 4, kBlocks[4], 36},  {5, 2, 5, kBlocks[4], 36},  {6, 3, 6, kBlocks[4], 36},
    {7, 1, 3, kBlocks[3], 14},  {8, 2, 4, kBlocks[3], 14},  {9, 3, 5, kBlocks[3], 14},
    {10, 4, 6, kBlocks[3], 14}, {11, 1, 2, kBlocks[2], 5},  {12, 2, 3, kBlocks[2], 5},
    {13, 3, 4, kBlocks[2], 5},  {14, 4, 5, kBlocks[2], 5},  {15, 5, 6, kBlocks[2], 5}};


void run_game_over_block(PlayController& pc, rt::World& w) {
    if (pc.strike > 3) {
        {
            SaveFile save(w);
            pc.adscore = save.read("ads", "total", 0) + game_of(w).score;
            save.write("ads", "total", pc.adscore);
        }
        if (!w.exists(obj_lose_screen)) {
            w.deactivate_kind(obj_flower);
            w.deactivate_kind(obj_pause);
            if (w.kinds().has(obj_lose_screen)) w.create(obj_lose_screen, 540, 960, 0);
        }
    } else {
        // Runs only below four strikes, so the countdown stands still once the game is lost.
        pc.time -= 1;
    }
}

void run_spawn_attempt(PlayController& pc, rt::World& w, const StepRules& rules) {
    rt::Random& random = w.random();
    const double score = game_of(w).score;
    pc.random_number_index = static_cast<double>(random.irandom_range(0, 99999));
    if (score < 500) {
        pc.random_score_factor = static_cast<double>(random.irandom_range(0, 9999));
        pc.score_factor = score * 20;
        // At score 250 the sum is 5000 plus 0..9999, so a draw above 5000 gives the hard table,
        // about half the time. At score 0 the sum cannot pass 10000.
        pc.score_difficulty_check = pc.score_factor + pc.random_score_factor;
        pc.difficulty = pc.score_difficulty_check > 10000 ? 1 : 0;
    } else {
        pc.difficulty = 1;
    }
    if (rules.random_removal) rules.random_removal(pc, w);
    pc.xspawn = static_cast<double>(random.irandom_range(100, 930));
    run_play_script(scr_vtc, pc, w);
    run_play_script(scr_spawn, pc, w);
    if (rules.spawn_bias) rules.spawn_bias(pc, w);

    const double counted = pc.lettermax[static_cast<std::size_t>(pc.spawn_index)];
    const bool vowel_test = pc.spawn_vowel == 1;
    // A vowel may repeat only as vowels build up: with fewer than 4 counted its own count must be
    // 0, with 4 it may be 1.
    const bool passed = vowel_test
        ? (rules.vowel_cap ? rules.vowel_cap(pc) : counted <= (pc.vowel_count + 1) / 5)
        : (counted < 2 || pc.vowel_count + pc.consonant_count > 50);
    if (passed) {
        w.create(pc.spawn_index, pc.xspawn, pc.yspawn, kTileDepth);
        if (rules.delay_rule) {
            rules.delay_rule(pc, w, vowel_test);
        } else {
            run_play_script(scr_time, pc, w);
        }
    } else {
        // The next countdown reaches 0 at once, so a refused letter is retried one frame later
        // with new draws.
        pc.time = 1;
    }
    random.randomize();
}

void run_record_write(PlayController& pc, rt::World& w) {
    const Game& g = game_of(w);
    if (g.score > pc.high_score && w.room_name() == "rm_play") {
        SaveFile save(w);
        save.write("records", record_key(g.mode), g.score);
    }
}

void run_mode_step(PlayController& pc, rt::World& w, const StepRules& rules) {
    create_rain_drop(w, kRainDepth);

    // A replacement hook also takes over the countdown; if it leaves time alone, no spawn comes
    // due.
    if (rules.game_over_block) {
        rules.game_over_block(pc, w);
    } else {
        run_game_over_block(pc, w);
    }
    if (rules.mode_state_update) rules.mode_state_update(pc, w);
    if (pc.time <= 0) run_spawn_attempt(pc, w, rules);
    if (pc.check == 1 && pc.strike < 4) {
        run_word_check(pc, w, rules);
        run_record_write(pc, w);
    }
}

}  // namespace game
