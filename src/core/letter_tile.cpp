#include "core/letter_tile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cells.h"
#include "core/globals.h"
#include "core/objects.h"
#include "core/play_controller.h"
#include "core/playfield.h"
#include "core/sounds.h"
#include "runtime/world.h"
#include "core/save_file.h"

namespace game {

namespace {

constexpr double kFallSpeed = 1;
constexpr double kDriftSpeed = 0.1;
constexpr double kGrowthPerUpdate = 0.015;
constexpr double kFadePerUpdate = 0.02;

LetterTile* tile_place(const rt::World& w, const LetterTile& self, rt::KindId kind) {
    return static_cast<LetterTile*>(w.instance_place(self, self.x, self.y, kind));
}

// Cross-fades one sound level up: the old loop goes silent but plays on, the
// new one fades in from 0.
void step_up(rt::SoundModel& sound, const char* from, const char* to, double setting) {
    if (!sound.is_playing(from) || setting != 1) return;
    sound.set_gain(from, 0, kCrossFadeMs);
    sound.play(to, kLoopPriority, true);
    sound.set_gain(to, 0, 0);
    sound.set_gain(to, 1, kCrossFadeMs);
}

void add_water_line(rt::World& w, rt::KindId kind) { w.create(kind, 540, 960, 101); }

}  // namespace

char LetterTile::glyph() const { return static_cast<char>('A' + (kind - obj_A)); }

void LetterTile::on_create(rt::World& w) {
    letter = std::string(1, letter_of_kind(kind));
    grab = 0;
    kill = 0;
    xlast = 1050;
    ylast = 100;
    sprite = w.sprites().find("spr_tile");
    frame = 0;
    xscale = yscale = 0.01;
    alpha = 1;
    vspeed = kFallSpeed;
    hspeed = kDriftSpeed;
    game_of(w).tiles.changed(w, *this);
}

void LetterTile::on_step(rt::World& w) {
    const rt::TouchState& touch = w.touch();
    if (grab == 1 && kill == 0) {
        x = touch.x;
        y = touch.y;
        frame = 2;
    }
    if (!touch.held) grab = 0;
    // The held tile is drawn over every other tile.
    depth = grab == 1 && kill == 0 ? kHeldTileDepth : kTileDepth;
    x = std::clamp(x, 75.0, 1005.0);
    y = std::clamp(y, 95.0, 1920.0);
    if (y < kLandingLineY) {
        vspeed = kFallSpeed;
        hspeed = kDriftSpeed;
    } else {
        vspeed = 0;
        hspeed = 0;
    }
    if (y < kLandingLineY && grab == 0 && y > kPushFreeMaxY) push_apart(w);
    if (xscale < 1) {
        xscale = step_exact(xscale, kGrowthPerUpdate);
        yscale = step_exact(yscale, kGrowthPerUpdate);
    }
    if (kill == 1) {
        letter.assign(1, ' ');
        alpha = step_exact(alpha, -kFadePerUpdate);
        if (alpha <= 0) w.destroy(*this);
    }
    game_of(w).tiles.changed(w, *this);
}

// Overlapping falling tiles part sideways, once per overlapping letter kind:
// for each kind in turn, the oldest tile of it that overlaps this one where
// it stands by then. The tiles near enough are found in one query, over the
// box widened by more than the tile can move here (one unit per kind); only
// the tile itself moves between kinds, so each kind's answer is the same as
// asking for that kind alone. Kinds with no tile near have nothing to push.
void LetterTile::push_apart(rt::World& w) {
    constexpr double kReach = obj_Z - obj_A + 2;
    Game& g = game_of(w);
    std::vector<LetterTile*>& near = g.scratch.near_tiles;
    TileIndex& index = g.tiles;
    rt::Rect area = w.bounds(*this);
    area.left -= kReach;
    area.right += kReach;
    index.overlapping(w, *this, area, near);
    for (std::size_t n = 0; n < near.size();) {
        const rt::KindId k = near[n]->kind;
        const rt::Rect box = w.bounds(*this);
        LetterTile* other = nullptr;
        for (; n < near.size() && near[n]->kind == k; ++n)
            if (!other && box.overlaps(w.bounds(*near[n]))) other = near[n];
        if (!other || other->vspeed == 0 || other->grab != 0) continue;
        const bool other_movable = other->y > kPushFreeMaxY;
        if (x < other->x) {
            x -= 1;
            if (other_movable) other->x += 1;
        } else {
            x += 1;
            if (other_movable) other->x -= 1;
        }
        if (other_movable) index.changed(w, *other);
    }
}

// Among overlapping tiles in the rain area only the one whose origin is
// nearest the touch is grabbed (all of them on a tie). Tiles already grabbed
// by this press count where they stood before it moved them.
bool LetterTile::wins_nearest_tile_rule(rt::World& w) const {
    bool overlaps_any = false;
    for (rt::KindId k = obj_A; k <= obj_Z && !overlaps_any; ++k) overlaps_any = tile_place(w, *this, k) != nullptr;
    if (!overlaps_any) return true;
    const double tx = w.touch().x, ty = w.touch().y;
    const double d = std::hypot(x - tx, y - ty);
    double m = d;
    for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
        for (const rt::Instance* inst : w.all_of(k)) {
            const auto* t = static_cast<const LetterTile*>(inst);
            const bool moved_by_this_press = t->grab == 1 && t->grabbed_in_frame == w.frame();
            const double ox = moved_by_this_press ? t->xlast : t->x;
            const double oy = moved_by_this_press ? t->ylast : t->y;
            m = std::min(m, std::hypot(ox - tx, oy - ty));
        }
    }
    return d <= m;
}

void LetterTile::grab_at_touch(rt::World& w) {
    xlast = x;
    ylast = y;
    x = w.touch().x;
    y = w.touch().y;
    grab = 1;
    grabbed_in_frame = w.frame();
}

void LetterTile::on_press(rt::World& w) {
    if (y <= kRainAreaMaxY && kill == 0) {
        if (wins_nearest_tile_rule(w)) grab_at_touch(w);
        return;
    }
    // Lifting a tile out of a cell shows the cell empty at once.
    set_cell_frames_at(w, x, y, 0);
    if (kill == 0) grab_at_touch(w);
}

void LetterTile::on_drag_end(rt::World& w) {
    if (y > kRainAreaMaxY && kill == 0) {
        rt::Instance* cell = nullptr;
        for (rt::KindId c = first_cell; c <= last_cell && !cell; ++c) cell = w.instance_position(x, y, c);
        if (cell) {
            x = cell->x;
            y = cell->y;
            hspeed = vspeed = 0;
            frame = 1;
            cell->frame = 1;
        } else {
            x = xlast;
            y = ylast;
            frame = ylast > kRainAreaMaxY ? 1 : 0;
            set_cell_frames_at(w, xlast, ylast, 1);
        }
        if (grab == 1) {
            for (rt::KindId k = obj_A; k <= obj_Z; ++k) {
                LetterTile* partner = tile_place(w, *this, k);
                if (!partner) continue;
                Game& g = game_of(w);
                x = partner->x;
                y = partner->y;
                g.xlast = xlast;
                g.ylast = ylast;
                partner->x = g.xlast;
                partner->y = g.ylast;
                partner->frame = g.ylast > kLandingLineY ? 1 : 0;
                if (partner->kill == 0) set_cell_frames_at(w, partner->x, partner->y, 1);
                break;
            }
        }
    } else {
        frame = 0;
    }
    grab = 0;
}

std::span<const rt::KindId> LetterTile::collision_kinds() const {
    static constexpr rt::KindId kinds[] = {obj_flower_pot};
    return kinds;
}

void LetterTile::on_collision(rt::World& w, rt::Instance& /*pot*/) {
    if (grab == 0 && kill == 0) strike(w);
}

// A tile on the flower pot: water, music and rain step up by the strike count,
// then the count and the flower's stage rise and the tile fades.
void LetterTile::strike(rt::World& w) {
    auto* pc = w.first_as<PlayController>(obj_spawner);
    if (!pc) return;
    double music = 1, sfx = 1;
    {
        SaveFile save(w);
        music = save.read("settings", "music", 1);
        sfx = save.read("settings", "sfx", 1);
    }
    rt::SoundModel& sound = w.sound();
    if (pc->strike == 0 && game_of(w).mode != kEndlessMode) {
        add_water_line(w, obj_waterline1);
        step_up(sound, "Song_0", "Song_1", music);
    } else if (pc->strike == 1) {
        step_up(sound, "Rain_0", "Rain_1", sfx);
        step_up(sound, "Song_1", "Song_2", music);
        add_water_line(w, obj_waterline2);
    } else if (pc->strike == 2) {
        step_up(sound, "Rain_1", "Rain_2", sfx);
        step_up(sound, "Song_2", "Song_3", music);
        add_water_line(w, obj_waterline3);
    }
    pc->strike += 1;
    if (rt::Instance* flower = w.first(obj_flower)) flower->sprite += 1;
    kill = 1;
}

void LetterTile::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    if (xscale < 1) return;
    rt::DrawList& d = w.draw();
    d.set_font(game_of(w).fnt_tomble_wusk);
    d.set_color(rt::kWhite);
    d.set_alpha(alpha);
    d.set_halign(rt::HAlign::center);
    d.set_valign(rt::VAlign::middle);
    const double drop = (frame == 1 ? 35 : 10) + (kind == letter_kind('W') ? 7 : 0);
    d.text(x, y + drop, std::string(1, glyph()));
    d.set_alpha(1);
}

}  // namespace game
