/*
 * Holds the shared play scripts and the functions that look up, run and replace table entries. In
 * a spawn attempt run_vtc counts the letters and decides whether a vowel is due, run_spawn turns
 * the random draw into a letter kind, and run_time sets the wait until the next attempt. They pass
 * their results through the controller, so run_vtc must come before the other two.
 */
#include "core/play_scripts.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "core/cells.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/letter_tile.h"
#include "core/mode_step.h"

namespace game {

namespace {

// The letter a kind's first instance bears: its own letter, or a blank while
// that instance drains (and when the kind has no tile at all).
std::string first_instance_letter(rt::World& w, rt::KindId kind) {
    auto* first = w.first_as<LetterTile>(kind);
    return first ? first->letter : std::string(" ");
}

// Weighted letter tables: a kind covers values from the bound before it up
// to its own bound; the last kind takes the rest up to 99999.
struct Weighted {
    char letter;
    int bound_easy, bound_hard;  // difficulty 0 and 1
};
constexpr Weighted kVowelTable[] = {
    {'E', 33339, 20000}, {'A', 54774, 40000}, {'O', 74478, 60000}, {'I', 92761, 80000},
    {'U', 100000, 100000}};
// The easy bounds favour common letters, the hard ones give nearly equal shares: Q takes 153 of
// 100000 values when easy and 4762 when hard.
constexpr Weighted kConsonantTable[] = {
    {'T', 14630, 4762},  {'N', 25534, 9524},  {'S', 35755, 14286}, {'H', 45600, 19048},
    {'R', 55272, 23810}, {'D', 62143, 28572}, {'L', 68646, 33334}, {'C', 73140, 38096},
    {'M', 77027, 42858}, {'W', 80840, 47620}, {'F', 84439, 52382}, {'G', 87694, 57114},
    {'Y', 90884, 61906}, {'P', 94000, 66668}, {'B', 96410, 71430}, {'V', 97990, 76192},
    {'K', 99237, 80954}, {'J', 99485, 85716}, {'X', 99727, 90478}, {'Q', 99880, 95240},
    {'Z', 100000, 100000}};

// Bounds are exclusive: on the easy vowel table 33338 still gives E and 33339 gives A. The bounds
// must rise along the table, since the first one above the value wins.
template <std::size_t N>
rt::KindId pick(const Weighted (&table)[N], double value, bool hard) {
    for (const Weighted& k : table) {
        if (value < (hard ? k.bound_hard : k.bound_easy)) return letter_kind(k.letter);
    }
    return letter_kind(table[N - 1].letter);
}

}  // namespace

bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
// Because y is in neither class, it has a lettermax count but adds nothing to the vowel and
// consonant totals or the delay built on them.
bool is_consonant(char c) { return c >= 'a' && c <= 'z' && !is_vowel(c) && c != 'y'; }

bool has_play_script(const Game& g, int number) {
    return number >= 0 && number < kPlayScriptCount && static_cast<bool>(g.scripts[number]);
}

// The entry must be in range and filled; the assertion is the only check made here.
void run_play_script(int number, PlayController& pc, rt::World& w) {
    const Game& g = game_of(w);
    assert(has_play_script(g, number));
    g.scripts[number](pc, w);
}

void set_play_script(Game& g, int number, PlayScript script) {
    assert(number >= 0 && number < kPlayScriptCount);
    g.scripts[number] = std::move(script);
}

void run_vtc(PlayController& pc, rt::World& w) {
    pc.vowel_count = 0;
    pc.consonant_count = 0;
    // Cleared in a pass of its own, because the slot filled below follows the letter a tile bears,
    // not the loop's kind.
    for (rt::KindId k = obj_A; k <= obj_Z; ++k) pc.lettermax[k] = 0;
    for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
        const int n = w.count(k);
        // The first instance speaks for its whole kind: while its letter is blank, none of that
        // kind's tiles are counted.
        const std::string letter = first_instance_letter(w, k);
        const char c = letter.empty() ? ' ' : letter[0];
        if (is_vowel(c)) pc.vowel_count += n;
        if (is_consonant(c)) pc.consonant_count += n;
        if (c >= 'a' && c <= 'z') pc.lettermax[letter_kind(static_cast<char>(c - 'a' + 'A'))] = n;
    }
    if (pc.vowel_count > 0) {
        pc.vtc_ratio = pc.consonant_count / pc.vowel_count;
        // With 4 vowels, 8 consonants give exactly 2 and another consonant is due; a ninth gives
        // 2.25 and calls for a vowel.
        pc.spawn_vowel = pc.vtc_ratio > 2 ? 1 : 0;
    } else {
        // Having no vowels forces one and avoids dividing by zero; vtc_ratio keeps its earlier
        // value.
        pc.spawn_vowel = 1;
    }
}

void run_spawn(PlayController& pc, rt::World&) {
    const bool hard = pc.difficulty == 1;
    pc.spawn_index = pc.spawn_vowel == 1 ? pick(kVowelTable, pc.random_number_index, hard)
                                         : pick(kConsonantTable, pc.random_number_index, hard);
}

// The caller puts the kind to blank in pc.i first. It must be a cell kind, since the cast below is
// unchecked.
void run_delete(PlayController& pc, rt::World& w) {
    for (rt::Instance* inst : w.kind_list(pc.i)) {
        if (!inst->active()) continue;
        static_cast<Cell*>(inst)->letter.assign(1, ' ');
        inst->frame = 0;
    }
}

// Both branches give 140 at score 1000, so the delay does not jump there; from 2000 on the result
// is zero or less and the caller's clamp decides.
double normal_base_delay(double score) { return score <= 1000 ? 210 - 0.07 * score : 280 - 0.14 * score; }
double early_base_delay(double score) { return 210 - 0.07 * score; }
double gentle_base_delay(double score) { return score <= 1000 ? 210 - 0.07 * score : 170 - 0.03 * score; }

void set_spawn_delay(PlayController& pc, double score, BaseDelay base, double shortest) {
    const double n = pc.vowel_count + pc.consonant_count;
    if (score == 0) {
        pc.time = 140;
    } else {
        pc.timeto = round_half_even(base(score));
        // Few tiles shorten the wait and many lengthen it: 4 give 0.5, 8 to 12 give 1, 20 give 5.
        // With score 500, 4 tiles and juggle 5, 175 becomes 87.5 and then about 58.3 frames.
        const double factor = n <= 8 ? n * 0.125 : n < 12 ? 1 : 0.5 * n - 5;
        pc.time = pc.timeto * factor;
    }
    pc.time = pc.time / (1 + 0.02 * pc.juggle * pc.juggle);
    // Also lifts the zero delay that arises when no letters are counted.
    pc.time = std::clamp(pc.time, shortest, 600.0);
}

void run_time(PlayController& pc, rt::World& w) {
    set_spawn_delay(pc, game_of(w).score, normal_base_delay, kShortestDelay);
}

PlayScriptTable core_play_script_table() {
    PlayScriptTable table;
    table[scr_vtc] = run_vtc;
    table[scr_spawn] = run_spawn;
    table[scr_delete] = run_delete;
    table[scr_time] = run_time;
    table[step_script_of_mode(kNormalMode)] = [normal = StepRules{}](PlayController& pc, rt::World& w) {
        run_mode_step(pc, w, normal);
    };
    return table;
}

void register_core_play_scripts(Game& g) {
    PlayScriptTable core = core_play_script_table();
    // Later entries are left alone, so steps registered for other modes survive.
    for (int n = 0; n <= step_script_of_mode(kNormalMode); ++n) g.scripts[n] = std::move(core[n]);
}

}  // namespace game
