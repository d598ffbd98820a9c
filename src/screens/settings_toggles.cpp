/*
 * Flips three stored settings and applies the sound ones at once. set_up turns the stored value
 * into the frame, which the derived toggles read for their text, and each release writes the new
 * value and updates the frame to match. Sound toggles pause loops when switched off; when switched
 * on they resume what is paused, or start a loop chosen by room and strike count.
 */
#include "screens/settings_toggles.h"

#include "core/objects.h"
#include "screens/pause_menu.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

constexpr double kExplanationFrames = 300;
constexpr double kExplanationFadeFrames = 30;
constexpr rt::Color kExplanationBacking{14, 20, 30};
constexpr double kExplanationBackingAlpha = 0.85;
constexpr double kExplanationBackingHalfWidth = 470;  // the longer line is about 900 wide

// Outside the settings room the toggles follow the strike count that the
// pause button copied when the menu opened.
double copied_strikes(rt::World& w) {
    const auto* pause = w.first_as<PauseButton>(obj_pause);
    // No pause button counts as no strikes, which selects the level 0 loops.
    return pause ? pause->strike : 0;
}

bool in_settings_room(rt::World& w) { return w.room_name() == rm_settings; }

}  // namespace

std::string music_loop_to_start(rt::World& w) {
    if (in_settings_room(w)) return kSongs[0];
    const double strikes = copied_strikes(w);
    if (strikes > 3) return {};
    // Tested from the top down so that the highest level reached wins: 2 strikes fail level 3 and
    // return kSongs[2], while 0 strikes fall through to kSongs[0].
    for (int level = 3; level >= 1; --level)
        if (strikes >= level) return kSongs[level];
    return kSongs[0];
}

std::string rain_loop_to_start(rt::World& w) {
    if (in_settings_room(w)) return kRains[0];
    const double strikes = copied_strikes(w);
    if (strikes > 3) return {};
    // Rain has one level fewer than the music: 0 and 1 strikes share kRains[0], 2 give kRains[1]
    // and 3 give kRains[2].
    if (strikes >= 3) return kRains[2];
    if (strikes >= 2) return kRains[1];
    return kRains[0];
}

void Toggle::set_up(rt::World& w, const char* key, double default_value, bool hidden_in_play) {
    sprite = w.sprites().find("spr_toggle");
    double value = default_value;
    {
        SaveFile save(w);
        value = save.read("settings", key, default_value);
    }
    // Only a stored 1 shows as on; other values give frame 0.
    frame = value == 1 ? 1 : 0;
    // This hides the sprite alone. The label and value keep the text style's own opacity of 1, so
    // they still appear in the play room.
    if (hidden_in_play && w.room_name() == rm_play) alpha = 0;
}

void Toggle::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    draw_text(w, x, y, label(), {.halign = rt::HAlign::right});
    draw_text(w, x, y, value_text(), {.halign = rt::HAlign::left});
}

void CheckToggle::on_create(rt::World& w) {
    set_up(w, "man", 0, true);
    // Below 0 from the start, so no explanation shows until a release sets the count to 300.
    fade = -1;
}

void CheckToggle::on_step(rt::World&) { fade -= 1; }

void CheckToggle::on_release(rt::World& w) {
    SaveFile save(w);
    const double value = save.read("settings", "man", 1) == 0 ? 1 : 0;
    save.write("settings", "man", value);
    save.close();
    frame = static_cast<int>(value);
    fade = kExplanationFrames;
}

void CheckToggle::on_draw(rt::World& w) {
    Toggle::on_draw(w);
    if (fade <= 0) return;
    // Full until 30 frames are left, then falling evenly: 15 left give 15 / 30 = 0.5.
    const double opacity = fade >= kExplanationFadeFrames ? 1 : fade / kExplanationFadeFrames;
    // The line stands on the toggle's lower edge: a dark band under it keeps
    // the red readable there.
    rt::DrawList& d = w.draw();
    d.set_color(kExplanationBacking);
    // The band fades along with its text. draw_text below puts the pen back to white and full
    // opacity, so nothing needs resetting here.
    d.set_alpha(kExplanationBackingAlpha * opacity);
    d.rect(x - kExplanationBackingHalfWidth, y + 30, x + kExplanationBackingHalfWidth, y + 72);
    draw_text(w, x, y + 50,
              frame == 1 ? "WORDS WILL BE CHECKED FOR AUTOMATICALLY"
                         : "WORDS WILL NEED TO BE CHECKED FOR MANUALLY",
              {.color = rt::kRed, .alpha = opacity, .font = game_of(w).fnt_pause_small});
}

void MusicToggle::on_create(rt::World& w) { set_up(w, "music", 1, true); }

void MusicToggle::on_release(rt::World& w) {
    rt::SoundModel& sound = w.sound();
    SaveFile save(w);
    double value = 0;
    if (save.read("settings", "music", 1) == 0) {
        bool any_playing = false;  // a paused loop counts as playing
        for (const char* s : kSongs) any_playing = any_playing || sound.is_playing(s);
        if (!any_playing) {
            const std::string loop = music_loop_to_start(w);
            // An empty name means more than 3 strikes: no loop starts, yet the setting is still
            // stored as on.
            if (!loop.empty()) sound.play(loop, kLoopPriority, true);
        }
        for (const char* s : kSongs)
            if (sound.is_paused(s)) sound.resume(s);
        value = 1;
    } else {
        // Paused rather than stopped, so that switching the music on again can resume the same
        // loop.
        for (const char* s : kSongs)
            if (sound.is_playing(s)) sound.pause(s);
        value = 0;
    }
    save.write("settings", "music", value);
    save.close();
    frame = static_cast<int>(value);
}

void SfxToggle::on_create(rt::World& w) { set_up(w, "sfx", 1, false); }

void SfxToggle::on_release(rt::World& w) {
    rt::SoundModel& sound = w.sound();
    SaveFile save(w);
    double value = 0;
    if (save.read("settings", "sfx", 1) == 0) {
        bool any_paused = false;
        for (const char* s : kRains) any_paused = any_paused || sound.is_paused(s);
        // A new loop is chosen only when none waits to be resumed; otherwise it would sound
        // together with the one resumed below.
        if (!any_paused) {
            const std::string loop = rain_loop_to_start(w);
            if (!loop.empty()) sound.play(loop, kLoopPriority, true);
        }
        for (const char* s : kRains)
            if (sound.is_paused(s)) sound.resume(s);
        value = 1;
    } else {
        for (const char* s : kRains)
            if (sound.is_playing(s)) sound.pause(s);
        value = 0;
    }
    save.write("settings", "sfx", value);
    save.close();
    frame = static_cast<int>(value);
}

}  // namespace game
