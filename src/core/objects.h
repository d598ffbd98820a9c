// Entity kind numbers. Letters, cells and rusty buckets are numbered because
// the play scripts loop over them by number; the rest are ours.
#pragma once
#include "runtime/types.h"

namespace game {

// Letter tiles obj_A .. obj_Z.
constexpr rt::KindId obj_A = 3;
// The 26 letter kinds must stay contiguous, 3 + 25 = 28: run_vtc loops from obj_A to obj_Z, and
// PlayController::lettermax has obj_Z + 1 slots so that a kind can index it directly.
constexpr rt::KindId obj_Z = 28;
// Takes an upper-case letter without checking it: 'E' gives 3 + 4 = 7, while a lower-case 'a'
// would give 35, which is obj_count21.
constexpr rt::KindId letter_kind(char upper) { return obj_A + (upper - 'A'); }
// Returns lower case, the form that is_vowel and is_consonant expect: kind 7 gives 'e'. Outside
// the letter range the result is meaningless, so test with is_letter_kind where the kind may be
// something else.
constexpr char letter_of_kind(rt::KindId k) { return static_cast<char>('a' + (k - obj_A)); }
constexpr bool is_letter_kind(rt::KindId k) { return k >= obj_A && k <= obj_Z; }

// Cells: bucket row 1 (obj_count11..16), row 2 (obj_count21..26), rusty buckets.
constexpr rt::KindId obj_count11 = 29;
// Each row is numbered by column without gaps, since play_field_placements computes a cell's kind
// as the row's first kind plus column - 1.
constexpr rt::KindId obj_count16 = 34;
constexpr rt::KindId obj_count21 = 35;
constexpr rt::KindId obj_count26 = 40;
constexpr rt::KindId obj_hold1 = 41;
constexpr rt::KindId obj_hold5 = 45;
constexpr rt::KindId first_cell = obj_count11;
constexpr rt::KindId last_bucket_cell = obj_count26;
constexpr rt::KindId last_cell = obj_hold5;

// Play core.
constexpr rt::KindId obj_spawner = 46;
constexpr rt::KindId obj_ini = 47;
constexpr rt::KindId obj_flower = 48;
constexpr rt::KindId obj_flower_pot = 49;
constexpr rt::KindId obj_waterline1 = 50;
// The three water lines must stay consecutive: WaterLine::on_create turns the distance from
// obj_waterline1 into the number in the sprite's name.
constexpr rt::KindId obj_waterline2 = 51;
constexpr rt::KindId obj_waterline3 = 52;
constexpr rt::KindId obj_rain_drop = 53;
constexpr rt::KindId obj_check = 54;
constexpr rt::KindId obj_check_area = 55;
constexpr rt::KindId obj_float_text = 56;

// Screens.
constexpr rt::KindId obj_pause = 60;
constexpr rt::KindId obj_pause_screen = 61;
constexpr rt::KindId obj_lose_screen = 62;
constexpr rt::KindId obj_play = 63;
constexpr rt::KindId obj_settings = 64;
constexpr rt::KindId obj_tutorial_button = 65;
constexpr rt::KindId obj_challenges_button = 66;
constexpr rt::KindId obj_fade_in = 67;
constexpr rt::KindId obj_tomble_wusk = 68;
constexpr rt::KindId obj_setting_screen = 69;
constexpr rt::KindId obj_check_toggle = 70;
constexpr rt::KindId obj_music = 71;
constexpr rt::KindId obj_sfx = 72;
constexpr rt::KindId obj_menu = 73;
constexpr rt::KindId obj_rese = 74;
constexpr rt::KindId obj_exit = 75;
constexpr rt::KindId obj_setting_play = 76;
constexpr rt::KindId obj_tutorial = 77;
constexpr rt::KindId obj_next = 78;
constexpr rt::KindId obj_back = 79;
constexpr rt::KindId obj_scroll = 80;
constexpr rt::KindId obj_challenges = 81;
constexpr rt::KindId obj_mode_master = 82;
constexpr rt::KindId obj_mode = 83;
constexpr rt::KindId obj_mode_0 = 84;
constexpr rt::KindId obj_mode_z = 85;
constexpr rt::KindId obj_mode_x = 86;
constexpr rt::KindId obj_slide_spawn = 87;
constexpr rt::KindId obj_slide_stike = 88;
constexpr rt::KindId obj_mode_x_spawn = 89;
constexpr rt::KindId obj_mode_x_strike = 90;
constexpr rt::KindId obj_save = 91;
constexpr rt::KindId obj_continue = 92;
constexpr rt::KindId obj_warn_play = 93;
constexpr rt::KindId obj_warn_cont = 94;
// Kinds 95..119 are free for later screens and modes.

}  // namespace game
