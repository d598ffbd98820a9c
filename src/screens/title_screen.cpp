/*
 * Runs the title room: its buttons fade in, lead to the other rooms and rebuild the global state a
 * game starts from. PlayButton sums the total score, restarts the sound loops and draws the
 * title's letters and buckets; ChallengesButton resets the mode. The setting `first` steers a new
 * player to the tutorial and removes the tutorial and challenge buttons until it is cleared.
 * Buttons leave through leave_title, while FadeIn and the start-up object end together.
 */
#include "screens/title_screen.h"

#include <iterator>
#include <string>

#include "core/format.h"
#include "core/objects.h"
#include "core/play_room.h"
#include "core/playfield.h"
#include "core/startup.h"
#include "core/save_file.h"
#include "screens/screen_common.h"

namespace game {

namespace {

// With this step a control is fully opaque after 100 frames.
constexpr double kControlFade = 0.01;

// Leaving the title room ends the start-up object too, so that it never
// lives on (drawing the title letters) into another room.
void leave_title(rt::World& w, const char* room) {
    for (rt::Instance* ini : w.all_of(obj_ini)) w.destroy(*ini);
    w.goto_room(room);
}

}  // namespace

void TitleControl::on_step(rt::World&) {
    if (alpha < 1) alpha = faded_in(alpha, kControlFade);
}

void PlayButton::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_play_button");
    for (std::size_t n = 0; n < std::size(kTitleLetters); ++n) {
        const TitleLetter& t = kTitleLetters[n];
        // The name joins row and column: row 1, column 2 gives "spr_count12".
        bucket_sprites[n] = w.sprites().find("spr_count" + std::to_string(t.row) + std::to_string(t.column));
    }
    Game& g = game_of(w);
    alpha = 0;
    // The total is built anew from the stored records each time the button is created. Without
    // this reset, a return to the title would add them a second time.
    g.totalscore = 0;
    g.spawnfactor = 1;
    double music = 1, sfx = 1;
    {
        SaveFile save(w);
        music = save.read("settings", "music", 1);
        sfx = save.read("settings", "sfx", 1);
        for (int mode = kNormalMode; mode <= kChallenges; ++mode) {
            g.totalscore += save.read("records", record_key(mode), 0);
        }
    }
    // Called once the settings are read; only a value of exactly 1 counts as on.
    restart_sound_loops(w.sound(), music == 1, sfx == 1);
    SaveFile save(w);
    // This copy only decides whether on_draw shows the total score; a release reads the key again.
    first = save.read("settings", "first", 0);
}

void PlayButton::on_step(rt::World& w) {
    TitleControl::on_step(w);
    create_rain_drop(w, 0);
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
            // Cleared before leaving, so the next release leads to the mode list instead of the
            // tutorial.
            save.write("settings", "first", 0);
        }
        leave_title(w, rm_tutorial);
    } else {
        leave_title(w, rm_mode);
    }
}

void PlayButton::on_draw(rt::World& w) {
    rt::Instance::on_draw(w);
    if (first == 0) {
        draw_text(w, 15, 1883, "Total Score: " + whole_number(game_of(w).totalscore),
                  {.halign = rt::HAlign::left});
    }
    for (const TitleLetter& t : kTitleLetters) {
        const double letter_y = t.row == 1 ? kTitleLetterRow1Y : kTitleLetterRow2Y;
        draw_text(w, bucket_column_x(t.column), letter_y, std::string(1, t.letter));
    }
    rt::DrawList& d = w.draw();
    for (std::size_t n = 0; n < std::size(kTitleLetters); ++n) {
        const TitleLetter& t = kTitleLetters[n];
        const double bucket_y = t.row == 1 ? kBucketRow1Y : kBucketRow2Y;
        // A letter without a bucket sprite is skipped, and the others still draw.
        if (bucket_sprites[n] != rt::kNoSprite) d.sprite(bucket_sprites[n], 1, bucket_column_x(t.column), bucket_y);
    }
    // The start-up object's title letters, drawn after this, rely on it.
    d.set_halign(rt::HAlign::center);
    d.set_valign(rt::VAlign::middle);
}

void SettingsButton::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_settings_button");
    alpha = 0;
}

void SettingsButton::on_release(rt::World& w) { leave_title(w, rm_settings); }

void TutorialButton::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_tutorial_button");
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
    sprite = w.sprites().find("spr_challenges_button");
    alpha = 0;
    // The Normal card leaves the global mode as it is, so without this reset a challenge played
    // earlier would still be selected there.
    game_of(w).mode = 0;
    {
        SaveFile save(w);
        first = save.read("settings", "first", 1);
    }
    // The instance is removed in its own creation event, so a new player does not get this button.
    if (first == 1) w.destroy(*this);
}

void ChallengesButton::on_release(rt::World& w) { leave_title(w, rm_challenges); }

void FadeIn::on_create(rt::World& w) {
    // The start-up object is gone once a button has left the title, so later visits show no black
    // cover.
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
    // The step event may already have destroyed the cover; this keeps it from being painted once
    // more.
    if (destroyed()) return;
    rt::DrawList& d = w.draw();
    d.set_color(rt::kBlack);
    d.set_alpha(fade_alpha);
    d.rect(0, 0, w.view().w, w.view().h);
    d.set_alpha(1);
    d.set_color(rt::kWhite);
    // Lowered after drawing, so the first frame is fully black. The fade advances per draw, not
    // per step.
    fade_alpha -= fade_transition;
    // Half a step of tolerance: 100 subtractions of 0.01 from 1 need not
    // land exactly on 0.
    if (fade_alpha <= fade_transition / 2) {
        w.destroy(*this);
        for (rt::Instance* ini : w.all_of(obj_ini)) w.destroy(*ini);
    }
}

void FallingLetter::on_create(rt::World& w) {
    sprite = w.sprites().find("spr_falling_letter");
    frame = static_cast<int>(w.random().irandom_range(1, 26));
    alpha = 0.5;
    vspeed = 1;
    hspeed = 0.1;
}

void FallingLetter::on_step(rt::World& w) {
    // From 0.5 the opacity is used up in about ten steps past 1250; the instance itself lives on
    // until it passes 1600.
    if (y > 1250) alpha -= 0.05;
    if (y > 1600) w.destroy(*this);
}

}  // namespace game
