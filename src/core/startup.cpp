#include "core/startup.h"

#include <string>

#include "core/globals.h"
#include "core/play_room.h"
#include "runtime/text_file.h"
#include "runtime/world.h"
#include "core/save_file.h"

namespace game {

namespace {

constexpr const char* kFontName = "fnt_tomble_wusk";

void write_missing_defaults(rt::World& w) {
    SaveFile save(w);
    if (!save.key_exists("settings", "man")) save.write("settings", "man", 1);
    if (!save.key_exists("settings", "first")) save.write("settings", "first", 1);
}

// Exactly the first kWordListLines lines, each whole line one entry, without
// an end-of-file test: lines missing from a short file read as empty entries,
// which no word window can equal. (The installer refuses such a file.)
void read_word_list(Game& g) {
    g.wordlist.clear();
    g.wordlist.reserve(kWordListLines);
    rt::TextFileReader file;
    file.open(g.wordlist_path);
    for (int n = 0; n < kWordListLines; ++n) {
        g.wordlist.push_back(file.read_string());
        file.next_line();
    }
    file.close();
    g.words.build(g.wordlist);
}

}  // namespace

rt::FontId build_sprite_font(rt::World& w) {
    const rt::FontId existing = w.fonts().find(kFontName);
    if (existing != rt::kNoFont) return existing;
    rt::SpriteFont font;
    font.glyphs = w.sprites().find("spr_glyphs");
    font.map = kSpriteFontMap;
    font.proportional = true;
    font.separation = kSpriteFontSeparation;
    return w.fonts().add_sprite_font(kFontName, font);
}

void StartUp::on_create(rt::World& w) {
    persistent = true;
    Game& g = game_of(w);
    write_missing_defaults(w);
    g.fnt_tomble_wusk = build_sprite_font(w);
    read_word_list(g);
    g.mode = 0;
    w.set_drag_time(0);
    time = 120;
}

void StartUp::on_step(rt::World& w) {
    time -= 0.5;
    if (time == 0) w.goto_next_room();
}

// On the splash a release skips to the title room. Living on during the
// title's start-up fade, a release only ends the start-up object (and so the
// fade): the title's own controls decide where a touch there leads.
void StartUp::on_release_anywhere(rt::World& w) {
    if (w.room_name() == "rm_ini") w.goto_next_room();
    w.destroy(*this);
}

double StartUp::logo_alpha() const {
    if (time >= 30) return 1;
    return time > 0 ? time / 30 : 0;
}

double StartUp::title_alpha() const {
    if (time >= 90) return 0;
    if (time >= 60) return (90 - time) / 30;
    return 1;
}

void StartUp::on_draw(rt::World& w) {
    const Game& g = game_of(w);
    rt::DrawList& d = w.draw();
    const bool splash = w.room_name() == "rm_ini";
    // The splash's last frame is shown after the title room has been entered,
    // over the title's background colour: the splash paints its own, so that
    // it ends as it looked and the title begins under its black cover.
    if (splash) {
        d.set_color(kSplashBackground);
        d.set_alpha(1);
        d.rect(0, 0, w.view().w, w.view().h);
        d.set_color(rt::kWhite);
    }
    d.set_alpha(logo_alpha());
    d.set_font(g.fnt_logo);
    d.set_halign(rt::HAlign::center);
    d.text(x, y - 750, "VEQ");
    d.text_transformed(x, y - 500, kLogoSecondLine, 0.25, 0.25);

    d.set_alpha(title_alpha());
    d.set_font(g.fnt_tomble_wusk);
    const double row1 = splash ? 1325 : kTitleLetterRow1Y;
    const double row2 = splash ? 1505 : kTitleLetterRow2Y;
    for (const TitleLetter& t : kTitleLetters) {
        d.text(bucket_column_x(t.column), t.row == 1 ? row1 : row2, std::string(1, t.letter));
    }
    d.set_alpha(1);
}

}  // namespace game
