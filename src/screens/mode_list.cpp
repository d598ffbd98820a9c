#include "screens/mode_list.h"

#include "core/format.h"
#include "core/objects.h"
#include "screens/screen_common.h"

namespace game {

void ModeMaster::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_list_controller"});
    w.create(obj_mode, 540, 960, -10);
    w.create(obj_mode_0, 540, 550, -15);
    w.create(obj_mode_z, 540, 1125, -15);
    w.create(obj_mode_x, 540, 1700, -15);
}

void ModeMaster::on_press(rt::World& w) { w.goto_room(rm_main); }

void ModeMaster::on_draw(rt::World& w) {
    if (sprite != rt::kNoSprite) w.draw().sprite(sprite, frame, x, y, xscale, yscale, alpha);
    draw_text(w, x - 525, y + 923, "Total Score: " + whole_number(game_of(w).totalscore),
              {.halign = rt::HAlign::left});
    draw_text(w, x + 525, y + 923, "Back", {.halign = rt::HAlign::right});
}

void ModePanel::on_create(rt::World& w) { sprite = sprite_named(w, {"spr_mode_panel"}); }

void ModeCard::on_create(rt::World& w) { sprite = sprite_named(w, {"spr_mode_card"}); }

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
