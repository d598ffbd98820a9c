// The start-up object obj_ini: prepares what the whole game shares (save
// defaults, sprite font, word list, mode, drag time), shows the splash for
// 240 frames or until a release, then moves on to the next room and lives on
// there until the title room's fade ends it.
#pragma once
#include "runtime/draw_list.h"
#include "runtime/instance.h"

namespace game {

// The sprite font's character map: frame i of spr_glyphs draws character i.
constexpr const char* kSpriteFontMap =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:?!-+\"' ";
constexpr int kSpriteFontSeparation = -12;

// Registers "fnt_tomble_wusk" from the sprite "spr_glyphs" (or finds it when
// it is already registered).
rt::FontId build_sprite_font(rt::World& w);

// The splash logo's second line, drawn at a quarter of the logo's size.
constexpr const char* kLogoSecondLine = "GAMES";

// The title's letters, each over a bucket: TOMBLE on row 1, WUSK on row 2.
struct TitleLetter {
    char letter;
    int row, column;
};
inline constexpr TitleLetter kTitleLetters[] = {
    {'T', 1, 1}, {'O', 1, 2}, {'M', 1, 3}, {'B', 1, 4}, {'L', 1, 5},
    {'E', 1, 6}, {'W', 2, 2}, {'U', 2, 3}, {'S', 2, 4}, {'K', 2, 5},
};
// Where the title room draws their rows; the splash draws them higher.
constexpr double kTitleLetterRow1Y = 1378, kTitleLetterRow2Y = 1558;

// The splash room's background colour.
constexpr rt::Color kSplashBackground{18, 24, 38};

struct StartUp : rt::Instance {
    double time = 120;  // splash timer: -0.5 per frame, the room changes at exactly 0

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_release_anywhere(rt::World& w) override;
    void on_draw(rt::World& w) override;

    // Opacity of the logo and of the title letters at the current timer.
    double logo_alpha() const;
    double title_alpha() const;
};

}  // namespace game
