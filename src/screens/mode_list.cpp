/*
 * Builds the mode list from one controller, whose on_create places the panel and three cards, and
 * lets a pressed card set the mode and request the play room.
 */
#include "screens/mode_list.h"

#include "core/objects.h"
#include "screens/screen_common.h"

namespace game {

void ModeMaster::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_list_controller");
    // The panel's depth is higher than the cards' -15, so it is drawn first and their texts stay
    // visible over it.
    w.create(obj_mode, 540, 960, -10);
    w.create(obj_mode_0, 540, 550, -15);
    w.create(obj_mode_z, 540, 1125, -15);
    w.create(obj_mode_x, 540, 1700, -15);
}

void ModeMaster::on_press(rt::World& w) { w.goto_room(rm_main); }

void ModeMaster::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    draw_total_score_and_back(w, x, y);
}

void ModePanel::on_create(rt::World& w) { sprite = w.sprites().find("spr_mode_panel"); }

void ModeCard::on_create(rt::World& w) { sprite = w.sprites().find("spr_mode_card"); }

void ModeCard::on_press(rt::World& w) {
    if (mode_to_set() >= 0) game_of(w).mode = mode_to_set();
    clear_points_counter_above_1000(w);
    w.goto_room(rm_play);
}

void ModeCard::on_draw(rt::World& w) {
    draw_text(w, x, y, "Play");
    draw_text(w, x, y - 350, title());
    draw_text(w, x, y - 200, description(), {.scale = 0.7, .wrap_width = 1080, .line_sep = 85});
}

}  // namespace game
