// Small helpers the screens share: the sound loops, text drawing in one
// call, fades, the column layout of the menus and the room names.
#pragma once
#include <string>

#include "core/globals.h"
#include "core/sounds.h"
#include "runtime/world.h"

namespace game {

// The game's sprite font fnt_tomble_wusk, whatever its number.
constexpr rt::FontId kSpriteFont = -2;

struct TextStyle {
    rt::HAlign halign = rt::HAlign::center;
    rt::VAlign valign = rt::VAlign::middle;
    rt::Color color = rt::kWhite;
    double alpha = 1;
    double scale = 1;
    double wrap_width = -1;
    double line_sep = -1;
    rt::FontId font = kSpriteFont;
};

// Draws a text in the style; the pen's alpha and colour are 1 and white after.
void draw_text(rt::World& w, double x, double y, const std::string& text, const TextStyle& style = {});

// The list screens' bottom line around a controller at (x, y): the total
// score on the left, "Back" on the right.
void draw_total_score_and_back(rt::World& w, double x, double y);

// An opacity one fade step further toward 1, never past it.
double faded_in(double alpha, double step);

// The menus' columns: the band of 1707 units from 853 above the centre is cut
// into `slots` equal slots; control k (1 .. slots - 1) stands on boundary k.
constexpr double column_slot_y(double center_y, int k, int slots) {
    return center_y - 853 + k * (1707.0 / slots);
}

// Rooms by name.
inline constexpr const char* rm_main = "rm_main";
inline constexpr const char* rm_mode = "rm_mode";
inline constexpr const char* rm_challenges = "rm_challenges";
inline constexpr const char* rm_settings = "rm_settings";
inline constexpr const char* rm_tutorial = "rm_tutorial";
inline constexpr const char* rm_play = "rm_play";

// Sets `total` of `ads` to 0 when it is above 1000 (a read, then a write in a
// second use when needed).
void clear_points_counter_above_1000(rt::World& w);

}  // namespace game
