/*
 * Turns a knob drag into the global spawnfactor and passes save and continue requests on as flags.
 * Each slider creates its knob; the spawn knob converts touch x while dragged and writes the
 * shared game state only when the drag ends. WarnContinue and ContinueButton set the global save
 * flag before entering rm_play, while WarnPlay deletes the stored section first.
 */
#include "screens/unfinished_controls.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

constexpr int kKnobDepth = -101;

}  // namespace

// A step is 40 pixels, with separate origins either side of 540: x 540 gives -1, 580 gives 2, and
// the clamp holds at 220 (-9) and 900 (10).
double spawn_slider_value(double touch_x) {
    const double raw = touch_x <= 540 ? (touch_x - 620) / 40 + 1 : (touch_x - 540) / 40 + 1;
    return std::clamp(raw, -9.0, 10.0);
}

// Values below 1 become a fraction that stays positive over the slider's range: -1 gives 0.82, -9
// gives 0.1.
double spawnfactor_of(double spawn) {
    return spawn >= 1 ? spawn : 1 - std::fabs(0.09 * (spawn - 1));
}

void SpawnSlider::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_slider");
    w.create(obj_mode_x_spawn, x, y, kKnobDepth);
}

void StrikeSlider::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_slider");
    w.create(obj_mode_x_strike, x, y, kKnobDepth);
}

void SpawnKnob::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_slider_knob");
    frame = 0;
    spawn = game_of(w).spawnfactor;
}

void SpawnKnob::on_dragging(rt::World& w) {
    frame = 1;
    spawn = spawn_slider_value(w.touch().x);
    x = w.touch().x;
}

void SpawnKnob::on_drag_end(rt::World& w) {
    frame = 0;
    game_of(w).spawnfactor = spawnfactor_of(spawn);
}

void SpawnKnob::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    // Slider values keep this between 0.1 and 1, so the reciprocal drawn last stays finite.
    const double slowed = 1 - std::fabs(0.09 * (spawn - 1));
    draw_text(w, x, y, number_text(spawn));
    draw_text(w, x, y + 50, number_text(slowed));
    draw_text(w, x, y + 100, number_text(1 / slowed));
}

void StrikeKnob::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_slider_knob");
    frame = 0;
}

void StrikeKnob::on_dragging(rt::World&) { frame = 1; }

void StrikeKnob::on_drag_end(rt::World&) { frame = 0; }

void WarnContinue::on_create(rt::World& w) { sprite = w.sprites().find("spr_save_button"); }

void WarnContinue::on_press(rt::World& w) {
    game_of(w).save = 1;
    w.goto_room(rm_play);
}

void WarnPlay::on_create(rt::World& w) { sprite = w.sprites().find("spr_save_button"); }

void WarnPlay::on_press(rt::World& w) {
    {
        // The inner scope destroys the SaveFile before the room change is requested.
        SaveFile save(w);
        save.section_delete("save");
    }
    w.goto_room(rm_play);
}

void SaveButton::on_create(rt::World& w) { sprite = w.sprites().find("spr_save_button"); }

void SaveButton::on_release(rt::World& w) {
    auto* pc = w.first_as<PlayController>(obj_spawner);
    if (!pc) return;
    pc->check = 1;
    pc->save = 1;
}

void ContinueButton::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_save_button");
    bool saved = false;
    {
        SaveFile save(w, "Save.ini");
        saved = save.section_exists("save");
    }
    // The section is looked up once, so a later save does not bring this button back.
    if (!saved) w.destroy(*this);
}

void ContinueButton::on_press(rt::World& w) {
    game_of(w).save = 1;
    w.goto_room(rm_play);
}

}  // namespace game
