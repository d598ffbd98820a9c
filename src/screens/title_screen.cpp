#include "screens/title_screen.h"

#include <string>

#include "core/format.h"
#include "core/objects.h"
#include "screens/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

struct TitleBucket {
    char letter;
    double x, letter_y, bucket_y;
    const char* bucket_sprite;
};
constexpr TitleBucket kTitleBuckets[] = {
    {'T', 90, 1378, 1343, "spr_count11"},  {'O', 270, 1378, 1343, "spr_count12"},
    {'M', 450, 1378, 1343, "spr_count13"}, {'B', 630, 1378, 1343, "spr_count14"},
    {'L', 810, 1378, 1343, "spr_count15"}, {'E', 990, 1378, 1343, "spr_count16"},
    {'W', 270, 1558, 1523, "spr_count22"}, {'U', 450, 1558, 1523, "spr_count23"},
    {'S', 630, 1558, 1523, "spr_count24"}, {'K', 810, 1558, 1523, "spr_count25"},
};

constexpr double kControlFade = 0.01;

// Leaving the title room ends the start-up object too, so that it never
// lives on (drawing the title letters) into another room.
void leave_title(rt::World& w, const char* room) {
    for (rt::Instance* ini : w.all_of(obj_ini)) w.destroy(*ini);
    w.goto_room(room);
}

}  // namespace

void restart_channel_at_first_level(rt::SoundModel& sound, const char* const* loops, int count) {
    if (!sound.is_playing(loops[0])) sound.play(loops[0], kLoopPriority, true);
    bool higher_playing = false;
    for (int n = 1; n < count; ++n) higher_playing = higher_playing || sound.is_playing(loops[n]);
    if (higher_playing) {
        for (int n = 0; n < count; ++n) sound.stop(loops[n]);
        sound.play(loops[0], kLoopPriority, true);
    }
}

void TitleControl::on_step(rt::World&) {
    if (alpha < 1) alpha = faded_in(alpha, kControlFade);
}

void PlayButton::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_play_button"});
    Game& g = game_of(w);
    alpha = 0;
    g.totalscore = 0;
    g.spawnfactor = 1;
    double music = 1, sfx = 1;
    {
        SaveFile save(w);
        music = save.read("settings", "music", 1);
        sfx = save.read("settings", "sfx", 1);
        for (int mode = 0; mode <= 50; ++mode) g.totalscore += save.read("records", record_key(mode), 0);
    }
    rt::SoundModel& sound = w.sound();
    for (const char* s : kSongs) sound.set_gain(s, 1, 0);
    for (const char* s : kRains) sound.set_gain(s, 1, 0);
    if (music == 1) restart_channel_at_first_level(sound, kSongs, 4);
    if (sfx == 1) restart_channel_at_first_level(sound, kRains, 3);
    SaveFile save(w);
    first = save.read("settings", "first", 0);
}

void PlayButton::on_step(rt::World& w) {
    TitleControl::on_step(w);
    rt::Random& r = w.random();
    const double drop_x = static_cast<double>(r.irandom_range(0, 1080));
    const double drop_y = static_cast<double>(r.irandom_range(95, 1150));
    w.create(obj_rain_drop, drop_x, drop_y, 0);
}

void PlayButton::on_release(rt::World& w) {
    double first_now = 1;
    {
        SaveFile save(w);
        first_now = save.read("settings", "first", 1);
    }
    if (first_now == 1) {
        {
            SaveFile save(w);
            save.write("settings", "first", 0);
        }
        leave_title(w, rm_tutorial);
    } else {
        leave_title(w, rm_mode);
    }
}

void PlayButton::on_draw(rt::World& w) {
    rt::DrawList& d = w.draw();
    if (sprite != rt::kNoSprite) d.sprite(sprite, frame, x, y, xscale, yscale, alpha);
    if (first == 0) {
        draw_text(w, 15, 1883, "Total Score: " + whole_number(game_of(w).totalscore),
                  {.halign = rt::HAlign::left});
    }
    for (const TitleBucket& b : kTitleBuckets) draw_text(w, b.x, b.letter_y, std::string(1, b.letter));
    for (const TitleBucket& b : kTitleBuckets) {
        const rt::SpriteId bucket = sprite_named(w, {b.bucket_sprite});
        if (bucket != rt::kNoSprite) d.sprite(bucket, 1, b.x, b.bucket_y);
    }
    // The start-up object's title letters, drawn after this, rely on it.
    d.set_halign(rt::HAlign::center);
    d.set_valign(rt::VAlign::middle);
}

void SettingsButton::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_settings_button"});
    alpha = 0;
}

void SettingsButton::on_release(rt::World& w) { leave_title(w, rm_settings); }

void TutorialButton::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_tutorial_button"});
    {
        SaveFile save(w);
        first = save.read("settings", "first", 1);
    }
    if (first == 1) {
        w.destroy(*this);
        return;
    }
    alpha = 0;
}

void TutorialButton::on_press(rt::World& w) { leave_title(w, rm_tutorial); }

void ChallengesButton::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_challenges_button"});
    alpha = 0;
    game_of(w).mode = 0;
    {
        SaveFile save(w);
        first = save.read("settings", "first", 1);
    }
    if (first == 1) w.destroy(*this);
}

void ChallengesButton::on_release(rt::World& w) { leave_title(w, rm_challenges); }

void FadeIn::on_create(rt::World& w) {
    if (!w.exists(obj_ini)) {
        w.destroy(*this);
        return;
    }
    fade_alpha = 1;
    fade_transition = 0.01;
}

// A release anywhere during the fade ends the start-up object; the cover
// goes with it.
void FadeIn::on_step(rt::World& w) {
    if (!w.exists(obj_ini)) w.destroy(*this);
}

void FadeIn::on_draw(rt::World& w) {
    if (destroyed()) return;
    rt::DrawList& d = w.draw();
    d.set_color(rt::kBlack);
    d.set_alpha(fade_alpha);
    d.rect(0, 0, w.view().w, w.view().h);
    d.set_alpha(1);
    d.set_color(rt::kWhite);
    fade_alpha -= fade_transition;
    // Half a step of tolerance: 100 subtractions of 0.01 from 1 need not
    // land exactly on 0.
    if (fade_alpha <= fade_transition / 2) {
        w.destroy(*this);
        for (rt::Instance* ini : w.all_of(obj_ini)) w.destroy(*ini);
    }
}

void FallingLetter::on_create(rt::World& w) {
    sprite = sprite_named(w, {"spr_falling_letter"});
    frame = static_cast<int>(w.random().irandom_range(1, 26));
    alpha = 0.5;
    vspeed = 1;
    hspeed = 0.1;
}

void FallingLetter::on_step(rt::World& w) {
    if (y > 1250) alpha -= 0.05;
    if (y > 1600) w.destroy(*this);
}

}  // namespace game
