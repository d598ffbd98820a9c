/*
 * Gives the screens a common way to draw text, step a fade and reset the points counter. draw_text
 * sets font, alignment, colour and opacity from the style on each call, so callers need not
 * prepare the pen.
 */
#include "screens/screen_common.h"

#include "core/format.h"
#include "core/save_file.h"

namespace game {

void draw_text(rt::World& w, double x, double y, const std::string& text, const TextStyle& style) {
    rt::DrawList& d = w.draw();
    d.set_font(style.font == kSpriteFont ? game_of(w).fnt_tomble_wusk : style.font);
    d.set_halign(style.halign);
    d.set_valign(style.valign);
    d.set_color(style.color);
    d.set_alpha(style.alpha);
    d.text_ext_transformed(x, y, text, style.line_sep, style.wrap_width, style.scale, style.scale);
    // Font and alignment stay as the style set them; code that draws directly afterwards must set
    // its own.
    d.set_alpha(1);
    d.set_color(rt::kWhite);
}

void draw_total_score_and_back(rt::World& w, double x, double y) {
    draw_text(w, x - 525, y + 923, "Total Score: " + whole_number(game_of(w).totalscore),
              {.halign = rt::HAlign::left});
    draw_text(w, x + 525, y + 923, "Back", {.halign = rt::HAlign::right});
}

double faded_in(double alpha, double step) {
    const double next = alpha + step;
    // Snap sums like 0.99999999 to 1, so a fade of n steps ends in n frames.
    return next > 1 - 1e-9 ? 1.0 : next;
}

void clear_points_counter_above_1000(rt::World& w) {
    double total = 0;
    {
        SaveFile save(w);
        total = save.read("ads", "total", 0);
    }
    // The first use has closed by now, and a total of exactly 1000 is kept.
    if (total > 1000) {
        SaveFile save(w);
        save.write("ads", "total", 0);
    }
}

}  // namespace game
