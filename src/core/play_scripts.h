// The play script table: the shared play scripts (0 scr_vtc, 1 scr_spawn,
// 2 scr_delete, 3 scr_time) and the mode steps (entry mode + 4; 55 Zen,
// 56 Endless). Every entry runs in the play controller's context.
#pragma once
#include <functional>

#include "core/mode_facts.h"
#include "core/play_controller.h"
#include "runtime/world.h"

namespace game {

using PlayScript = std::function<void(PlayController&, rt::World&)>;

constexpr int scr_vtc = 0;
constexpr int scr_spawn = 1;
constexpr int scr_delete = 2;
constexpr int scr_time = 3;
constexpr int kFirstModeScript = 4;
constexpr int kPlayScriptCount = kFirstModeScript + kModeCount;
constexpr int step_script_of_mode(int mode) { return mode + kFirstModeScript; }

// Entries not registered are absent.
bool has_play_script(int number);
void run_play_script(int number, PlayController& pc, rt::World& w);
// Used by the modules that provide mode steps.
void set_play_script(int number, PlayScript script);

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

// Registers entries 0..3 and the step of mode 0; later modules add theirs.
void register_core_play_scripts();

}  // namespace game
