/*
 * Gives behaviour to the play field's scenery and controls: the flower with its diagnostic
 * overlay, the pot, water lines, rain drops, check controls and floating texts. Most of them pick
 * a sprite on creation and then change only their own opacity from step to step. The check
 * controls don't check words themselves; they set a flag on the play controller that its step acts
 * on. The flower reads and changes the controller and the shared score, so it looks the controller
 * up on each use.
 */
#include "core/playfield.h"

#include <algorithm>

#include "core/format.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "runtime/world.h"

namespace game {

namespace {

// Yields null while no controller exists, so each caller tests the result before using it.
PlayController* controller(rt::World& w) { return w.first_as<PlayController>(obj_spawner); }

}  // namespace

// --- flower ---

void Flower::on_create(rt::World& w) {
    letters_sprite = w.sprites().find("spr_letters");
    sprite = kFlowerFirstStage;
    index = sprite;
    debug = 0;
    scored = 0;
}

// Each press adds 100 to debug and each step takes 1 away, so only presses in quick succession
// reach kDebugModeAt. Until then `scored` follows the score.
void Flower::on_step(rt::World& w) {
    Game& g = game_of(w);
    if (debug > 0 && debug < kDebugModeAt) {
        debug -= 1;
        scored = g.score;
    }
    // From the threshold on, the countdown branch no longer runs, so debug stays up. Each step
    // then takes back a strike, resets the flower to its first stage and restores the score last
    // saved in `scored`.
    if (debug >= kDebugModeAt) {
        if (PlayController* pc = controller(w)) pc->strike -= 1;
        sprite = index;
        g.score = scored;
    }
    // The stages are a consecutive range of sprite ids, so code may raise or lower `sprite` by one
    // and rely on this clamp to stay in range.
    sprite = std::clamp(sprite, kFlowerFirstStage, kFlowerLastStage);
}

void Flower::on_press(rt::World&) { debug += 100; }

void Flower::on_draw(rt::World& w) {
    // In Endless the step shows spr_letters and a strike later in the frame
    // raises the sprite one further, onto whatever sprite follows it; the
    // flower only ever draws its own pictures: the stages and spr_letters.
    const rt::SpriteId shown = std::clamp(sprite, kFlowerFirstStage, std::max(kFlowerLastStage, letters_sprite));
    if (visible) w.draw().sprite(shown, frame, x, y, xscale, yscale, alpha);
    if (debug > kDebugModeAt && w.room_index() > w.room_index_of("rm_settings")) draw_overlay(w);
}

// The play controller's counters, for tuning the spawner.
void Flower::draw_overlay(rt::World& w) const {
    const PlayController* pc = controller(w);
    if (!pc) return;
    rt::DrawList& d = w.draw();
    d.set_font(game_of(w).fnt_test);
    auto line = [&](double px, double py, const std::string& label, const std::string& value) {
        d.text(px, py, label + value);
    };
    line(300, 150, "debug: ", number_text(debug));
    line(300, 200, "time: ", number_text(pc->time));
    line(300, 250, "spawn index: ", number_text(pc->spawn_index));
    line(300, 300, "timeto : ", number_text(pc->timeto));
    line(300, 350, "letter max: ", number_text(pc->lettermax.at(static_cast<std::size_t>(pc->spawn_index))));
    line(300, 400, "vowel count: ", number_text(pc->vowel_count));
    line(300, 450, "consonant count: ", number_text(pc->consonant_count));
    line(300, 500, "juggle: ", number_text(pc->juggle));
    line(300, 550, "juggle check: ", number_text(pc->juggle_check));
    line(300, 600, "mode: ", number_text(game_of(w).mode));
    line(540, 950, "DEBUG MODE", "");
    line(540, 650, "modevar:", modevar_text(pc->mode_state));
    line(540, 700, "modevar1:", modevar1_text(pc->mode_state));
    line(300, 750, "modevar51: ", std::to_string(pc->modevar51));
}

// --- flower pot ---

void FlowerPot::on_create(rt::World& w) { sprite = w.sprites().find("spr_flower_pot"); }

// --- water lines ---

void WaterLine::on_create(rt::World& w) {
    const int line = kind - obj_waterline1 + 1;
    sprite = w.sprites().find("spr_waterline" + std::to_string(line));
    frame = 0;
    alpha = 0;
}

void WaterLine::on_step(rt::World&) {
    // Fades in from 0 by 0.02 a step, about 50 steps in all.
    if (alpha < 1) alpha = step_exact(alpha, 0.02);
}

// --- rain drop ---

void RainDrop::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_rain_drop");
    vspeed = 1;
    hspeed = 0.1;
    alpha = 1;
}

// Drops start at y 95 to 1150, above the 1210 line where RainDrop::on_step switches to the fast
// fade.
void create_rain_drop(rt::World& w, int depth) {
    rt::Random& random = w.random();
    const auto drop_x = static_cast<double>(random.irandom_range(0, 1080));
    const auto drop_y = static_cast<double>(random.irandom_range(95, 1150));
    w.create(obj_rain_drop, drop_x, drop_y, depth);
}

void RainDrop::on_step(rt::World& w) {
    // Tested before fading, so a drop that reaches 0 is destroyed on the following step. The
    // return keeps the rest from touching a destroyed instance.
    if (alpha <= 0) {
        w.destroy(*this);
        return;
    }
    const bool below = y > 1210;
    if (alpha <= 1) {
        // Finds the nearest thousandth. If alpha equals that table entry exactly, the fade is a
        // move within the table: 0.5 is entry 500 and goes to entry 498, or to 400 below the line.
        // The alpha <= 1 test above keeps the index at 1000 or less.
        const auto k = static_cast<int>(alpha * 1000 + 0.5);  // 0..1000, as 0 < alpha <= 1
        if (alpha == kThousandths[static_cast<std::size_t>(k)]) {
            alpha = kThousandths[static_cast<std::size_t>(std::max(0, k - (below ? 100 : 2)))];
            return;
        }
    }
    // Takes the same step, 0.002 or 0.1, for an alpha that isn't an exact table entry, and also
    // stops at 0.
    alpha = std::max(0.0, step_exact(alpha, below ? -0.1 : -0.002));
}

// --- check button and check area ---

void CheckButton::on_create(rt::World& w) { sprite = w.sprites().find("spr_check"); }

// Brings the button back after a press has hidden it: 0.05 a step, about 20 steps. The clamp keeps
// alpha from passing 1.
void CheckButton::on_step(rt::World&) { alpha = std::clamp(step_exact(alpha, 0.05), 0.0, 1.0); }

void CheckButton::on_press(rt::World& w) {
    // Sets the flag whatever the current alpha, so a press during the fade-in counts too.
    if (PlayController* pc = controller(w)) pc->check = 1;
    alpha = 0;
}

void CheckArea::on_create(rt::World& w) { sprite = w.sprites().find("spr_check_area"); }

void CheckArea::on_release(rt::World& w) {
    if (PlayController* pc = controller(w)) pc->check = 1;
}

// --- floating text ---

void FloatText::on_create(rt::World&) {
    vspeed = -1;
    timer = 120;
    text = "test";
}

void FloatText::on_step(rt::World& w) {
    timer -= 1;
    // The fade begins when the timer reaches 14, on step 106. The timer then runs on, even below
    // 0, as it is alpha that ends the text.
    if (timer < 15) alpha = step_exact(alpha, -0.05);
    if (alpha <= 0) w.destroy(*this);
}

void FloatText::on_draw(rt::World& w) {
    rt::DrawList& d = w.draw();
    d.set_alpha(alpha);
    d.text(x, y, text);
    // The draw list keeps its alpha between calls, so it is put back to 1 or later drawing would
    // fade along with this text.
    d.set_alpha(1);
}

}  // namespace game
