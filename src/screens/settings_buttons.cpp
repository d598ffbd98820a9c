/*
 * Builds the settings column and gives the shared buttons their behaviour. Button supplies the
 * sprite and the centred label, and the derived buttons add what a touch does: change room,
 * restart it, or end the game.
 */
#include "screens/settings_buttons.h"

#include "core/objects.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

void SettingScreen::on_create(rt::World& w) {
    const rt::KindId column[] = {obj_check_toggle, obj_music, obj_sfx,
                                 obj_setting_play, obj_menu,  obj_exit};
    for (int k = 1; k <= 6; ++k) w.create(column[k - 1], x, column_slot_y(y, k, 7), 0);
}

void Button::on_create(rt::World& w) { sprite = w.sprites().find("spr_button"); }

void Button::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    draw_text(w, x, y, label());
}

void MenuButton::on_release(rt::World& w) { w.goto_room(rm_main); }

void ResetButton::on_press(rt::World& w) {
    clear_points_counter_above_1000(w);
    w.restart_room();
}

void ExitButton::on_step(rt::World&) { check += 1; }

void ExitButton::on_press(rt::World& w) {
    // `check` starts at 180, so the first press takes this branch and sets it to 0. Steps count it
    // up again, and a press that finds it below 180 ends the game.
    if (check >= kArmedFrames) {
        check = 0;
    } else {
        w.end_game();
    }
}

void ExitButton::on_draw(rt::World& w) {
    Button::on_draw(w);
    if (armed()) {
        draw_text(w, x, y + 100, "TAP EXIT AGAIN TO EXIT GAME",
                  {.color = rt::kRed, .font = game_of(w).fnt_test});
    }
}

void SettingPlayButton::on_create(rt::World& w) {
    Button::on_create(w);
    SaveFile save(w);
    first = save.read("settings", "first", 1);
    adscore = save.read("ads", "total", 0);
}

void SettingPlayButton::on_press(rt::World& w) {
    if (first == 1) {
        {
            SaveFile save(w);
            // Stored before the room changes, so a PLAY button created later reads 0 and skips the
            // tutorial.
            save.write("settings", "first", 0);
        }
        w.goto_room(rm_tutorial);
        return;
    }
    // Uses the total read at creation, not a fresh one.
    if (adscore > 1000) {
        SaveFile save(w);
        save.write("ads", "total", 0);
    }
    w.goto_room(rm_play);
}

}  // namespace game
