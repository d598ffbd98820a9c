/*
 * Shows the end of a game in two phases split by faded_in(). Creation settles the numbers and
 * clears the tiles; each step then raises the opacity, and once the fade is complete the steps put
 * up the buttons and on_draw adds the scores.
 */
#include "screens/lose_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

struct LoseButton {
    rt::KindId kind;
    double dy;  // below the screen's centre: slots 3 to 5 of six
};
constexpr LoseButton kLoseButtons[] = {{obj_rese, 0.5}, {obj_menu, 285}, {obj_exit, 569.5}};
constexpr int kLoseButtonDepth = -10;

}  // namespace

void LoseScreen::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_lose_screen");
    Game& g = game_of(w);
    const auto* pc = w.first_as<PlayController>(obj_spawner);
    // The controller's best may be older than this score, so the larger wins; without a controller
    // the score is compared with 0.
    high_score = std::max(pc ? pc->high_score : 0.0, g.score);
    alpha = 0;
    fade_steps = 0;
    {
        SaveFile save(w);
        save.write("ads", "total", save.read("ads", "total", 0) + g.score);
    }
    for (rt::KindId k = obj_A; k <= obj_Z; ++k)
        for (rt::Instance* tile : w.all_of(k)) w.destroy(*tile);
}

void LoseScreen::on_step(rt::World& w) {
    if (!faded_in()) {
        alpha = std::min(1.0, alpha + 0.01);
        // The step count ends the fade, so step 100 sets full opacity even if a hundred additions
        // of 0.01 miss 1.
        if (++fade_steps == kFadeFrames) alpha = 1;
        return;
    }
    // This runs on every step after the fade; the existence test keeps one button per kind.
    for (const LoseButton& b : kLoseButtons)
        if (!w.exists(b.kind)) w.create(b.kind, x, y + b.dy, kLoseButtonDepth);
}

void LoseScreen::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    if (!faded_in()) return;
    const double score = game_of(w).score;
    draw_text(w, x + 150, y - 568.5, "HIGH SCORE: ", {.halign = rt::HAlign::right});
    draw_text(w, x + 150, y - 568.5, whole_number(high_score), {.halign = rt::HAlign::left});
    draw_text(w, x + 150, y - 284, "SCORE: ", {.halign = rt::HAlign::right});
    draw_text(w, x + 150, y - 284, whole_number(score), {.halign = rt::HAlign::left});
}

}  // namespace game
