/*
 * Switches a game between play and menu from one button, with `pause` choosing the branch at each
 * press. Pausing deactivates the other instances before it creates the menu, so the new controls
 * stay active. Resuming removes the menu, wakes the rest and rebuilds the check control from the
 * stored setting.
 */
#include "screens/pause_menu.h"

#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

// The menu column, top to bottom, on the inner boundaries of seven slots.
constexpr rt::KindId kMenuColumn[] = {obj_check_toggle, obj_music, obj_sfx,
                                      obj_rese,         obj_menu,  obj_exit};
constexpr double kMenuX = 540, kMenuCentreY = 960;

}  // namespace

void PauseButton::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_pause_button");
    pause = 0;
    strike = 0;
    frame = 0;
}

void PauseButton::on_press(rt::World& w) {
    if (pause == 0) {
        pause_game(w);
    } else {
        resume_game(w);
    }
}

void PauseButton::pause_game(rt::World& w) {
    // Copied while the controller is still active; the menu's toggles choose their loops by this
    // count. Without a controller the previous count stays.
    if (const auto* pc = w.first_as<PlayController>(obj_spawner)) strike = pc->strike;
    w.deactivate_all_except(*this);
    // Boundary 1 of 7 lies at 960 - 853 + 1707 / 7, about 350.9, and boundary 6 at about 1570.1.
    for (int k = 1; k <= 6; ++k) {
        w.create(kMenuColumn[k - 1], kMenuX, column_slot_y(kMenuCentreY, k, 7), 0);
    }
    w.create(obj_pause_screen, 540, 960, 101);
    pause = 1;
    frame = 1;
}

void PauseButton::resume_game(rt::World& w) {
    double man = 0;
    {
        SaveFile save(w);
        // Read afresh because the CHECK toggle may have changed it during the pause; a missing key
        // means manual.
        man = save.read("settings", "man", 0);
    }
    for (rt::KindId control : kMenuColumn)
        for (rt::Instance* i : w.all_of(control)) w.destroy(*i);
    for (rt::Instance* i : w.all_of(obj_pause_screen)) w.destroy(*i);
    w.activate_all();
    if (man == 0) {
        for (rt::Instance* i : w.all_of(obj_check_area)) w.destroy(*i);
        w.create(obj_check, kCheckButtonX, kCheckButtonY, kCheckControlDepth);
    } else {
        for (rt::Instance* i : w.all_of(obj_check)) w.destroy(*i);
        w.create(obj_check_area, kCheckAreaX, kCheckAreaY, kCheckControlDepth);
        if (auto* pc = w.first_as<PlayController>(obj_spawner)) pc->check = 1;
    }
    pause = 0;
    frame = 0;
}

void PauseButton::on_draw(rt::World& w) {
    draw_text(w, 10, 1880, pause == 0 ? "Pause" : "Resume",
              {.halign = rt::HAlign::left, .scale = 0.8});
}

void PauseBackdrop::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_pause_backdrop");
    alpha = 0;
}

void PauseBackdrop::on_step(rt::World&) {
    if (alpha < 1) alpha = faded_in(alpha, 0.2);
}

}  // namespace game
