// The play script table (core/play_script_table.h) of the game a world
// plays: every entry runs in the play controller's context.
#pragma once
#include "core/play_controller.h"
#include "core/play_script_table.h"
#include "runtime/world.h"

namespace game {

struct Game;

// Entries not registered are absent.
bool has_play_script(const Game& g, int number);
// Runs an entry of the table of the world's game.
void run_play_script(int number, PlayController& pc, rt::World& w);
// Used by the modules that provide mode steps.
void set_play_script(Game& g, int number, PlayScript script);

// The four shared scripts (also reachable by number).
void run_vtc(PlayController& pc, rt::World& w);
void run_spawn(PlayController& pc, rt::World& w);
void run_delete(PlayController& pc, rt::World& w);
void run_time(PlayController& pc, rt::World& w);

// The delay rules' common shape: at score 0 a delay of 140 frames; above it
// a base delay from the score (`timeto`, rounded to a whole number) scaled by
// the tiles counted; then divided by the juggle factor 1 + 0.02 juggle^2 and
// clamped to [shortest, 600]. scr_time, Zen and Endless differ in the base
// and the floor only.
using BaseDelay = double (*)(double score);
double normal_base_delay(double score);  // scr_time: 210 - 0.07 s, from 1000 on 280 - 0.14 s
double early_base_delay(double score);   // 210 - 0.07 s at every score
double gentle_base_delay(double score);  // 210 - 0.07 s, from 1000 on 170 - 0.03 s
constexpr double kShortestDelay = 15;
void set_spawn_delay(PlayController& pc, double score, BaseDelay base, double shortest);

// Letter classes of the counting and the spawn limit.
bool is_vowel(char letter);
bool is_consonant(char letter);  // y is neither

// Sets entries 0..3 and the step of mode 0 back to the shared scripts.
void register_core_play_scripts(Game& g);

}  // namespace game
