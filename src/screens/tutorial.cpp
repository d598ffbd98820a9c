/*
 * Steps through the tutorial pages and keeps the practice letters supplied. NextButton and
 * BackButton find the controller through page_controller and change its page number; the
 * controller's on_step and on_draw read that number to choose the letters and the text. Both
 * buttons keep it within 0 to 9, the range tutorial_page_text needs. NEXT on the last page leaves
 * for the play room.
 */
#include "screens/tutorial.h"

#include "core/objects.h"
#include "core/play_controller.h"
#include "core/play_room.h"
#include "screens/screen_common.h"

namespace game {

namespace {

struct ScriptedLetter {
    rt::KindId kind;
    double x, y;
    int from_page;
};
// from_page is a first page, not the only one, and pages count from 0: page 2 keeps T and C
// supplied, page 3 and later all three.
constexpr ScriptedLetter kScriptedLetters[] = {
    {letter_kind('T'), 300, 115, 1},
    {letter_kind('C'), 800, 115, 2},
    {letter_kind('A'), 200, 115, 3},
};
constexpr double kLettersUntilScore = 100;

TutorialController* page_controller(rt::World& w) {
    return w.first_as<TutorialController>(obj_tutorial);
}

}  // namespace

const std::string& tutorial_page_text(int page) {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The index is not checked: page must be 0 to 9.
    static const std::string pages[kTutorialPages] = {
        "Welcome to Tomble Wusk!",
        "Save the flower from flooding! Drag the falling letters into the buckets!",
        "Buckets will drain as you spell words. Make words in any buckets you'd like!",
        "Drag letters out of the buckets to swap them, or put them back in the air!",
        "The rusty buckets won't drain - store extra letters there.",
        "Accepted words will be drained automatically - if you want to drain words manually, "
        "press the toggle in the pause menu.",
        "Longer words are worth more points.",
        "Be careful - if 4 rain drops hit the flower pot it's Game Over!",
        "Rain will fall faster as time goes on. Also, juggling letters won't do you any good!",
        "Good luck, and have fun!",
    };
    return pages[page];
}

void TutorialController::on_create(rt::World&) { tutorial = 0; }

void TutorialController::on_step(rt::World& w) {
    // Repeated every step and placed before the score check, because spawning has to stay held off
    // after the score reaches 100 as well.
    if (auto* pc = w.first_as<PlayController>(obj_spawner)) pc->time = 10;
    if (game_of(w).score >= kLettersUntilScore) return;
    for (const ScriptedLetter& l : kScriptedLetters) {
        // One letter of each kind at a time: a T that still exists blocks another, and once it is
        // gone the next step creates a new one at the same place.
        if (tutorial >= l.from_page && !w.exists(l.kind)) w.create(l.kind, l.x, l.y, kTileDepth);
    }
}

void TutorialController::on_draw(rt::World& w) {
    draw_text(w, 540, 100, tutorial_page_text(tutorial),
              {.valign = rt::VAlign::top, .wrap_width = 1000, .line_sep = 100});
}

void NextButton::on_create(rt::World& w) { sprite = w.sprites().find("spr_next"); }

void NextButton::on_press(rt::World& w) {
    TutorialController* tc = page_controller(w);
    if (!tc) return;
    // Pages 0 to 8 advance; on page 9 the press opens the play room instead.
    if (tc->tutorial < kTutorialPages - 1) {
        ++tc->tutorial;
    } else {
        w.goto_room(rm_play);
    }
}

void NextButton::on_draw(rt::World& w) { draw_text(w, x, y, "NEXT"); }

void BackButton::on_create(rt::World& w) { sprite = w.sprites().find("spr_back"); }

void BackButton::on_press(rt::World& w) {
    TutorialController* tc = page_controller(w);
    if (tc && tc->tutorial > 0) --tc->tutorial;
}

void BackButton::on_draw(rt::World& w) {
    const TutorialController* tc = page_controller(w);
    // The label is hidden on page 0, where on_press does nothing either.
    if (tc && tc->tutorial > 0) draw_text(w, x, y, "BACK");
}

}  // namespace game
