/*
 * Turns the tutorial's pages with its NEXT and BACK buttons and checks the page number, the text
 * and the letter tiles that come with them. Pages 1, 2 and 3 each bring in a scripted letter, T, C
 * and A, which is made again when it is gone, until the score reaches 100. Page 9 is the last, and
 * NEXT there enters rm_play. The tests also check that the best score and the first setting are
 * left unwritten.
 */
#include <gtest/gtest.h>

#include "core/play_controller.h"
#include "screens/tutorial.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::TutorialController;

// The button pointers are looked up once and hold only while rm_tutorial is open.
struct Tutorial {
    Tutorial() {
        s.open("rm_tutorial", 0);
        tc = s.w.first_as<TutorialController>(game::obj_tutorial);
        next = s.w.first(game::obj_next);
        back = s.w.first(game::obj_back);
    }
    void press(rt::Instance* button) {
        s.press(button->x, button->y);
        s.release(button->x, button->y);
    }
    // Relies on the letter kinds being consecutive ids from obj_A to obj_Z.
    int tiles() {
        int n = 0;
        for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) n += s.w.count(k);
        return n;
    }
    ScreensWorld s;
    TutorialController* tc = nullptr;
    rt::Instance* next = nullptr;
    rt::Instance* back = nullptr;
};

TEST(Tutorial, PageZeroSpawnsNothingAndHasNoBack) {
    Tutorial t;
    ASSERT_NE(t.tc, nullptr);
    t.s.run(400);
    EXPECT_EQ(t.tiles(), 0) << "the controller's timer is held at 10";
    EXPECT_GE(t.s.w.first_as<game::PlayController>(game::obj_spawner)->time, 9);
    EXPECT_TRUE(drawn(t.s.w, "Welcome to Tomble Wusk!"));
    EXPECT_TRUE(drawn(t.s.w, "NEXT"));
    EXPECT_FALSE(drawn(t.s.w, "BACK"));
    // The back button exists on page 0 though its label is not drawn; pressing it must not take
    // the page below 0.
    t.press(t.back);
    EXPECT_EQ(t.tc->tutorial, 0);
    const auto text = find_text(t.s.w, "Welcome to Tomble Wusk!");
    EXPECT_EQ(text->x, 540);
    EXPECT_EQ(text->y, 100);
    EXPECT_EQ(text->valign, rt::VAlign::top);
    EXPECT_EQ(text->wrap_width, 1000);
    EXPECT_EQ(text->line_sep, 100);
}

TEST(Tutorial, ScriptedLettersArriveFromTheirPagesOneOfEach) {
    Tutorial t;
    struct Step {
        int page;
        std::vector<char> letters;
    };
    // The letters add up from page to page. A count of 1 for the older ones shows that turning the
    // page makes no second copy, and the total shows that nothing else spawned.
    for (const Step& step : {Step{1, {'T'}}, Step{2, {'T', 'C'}}, Step{3, {'T', 'C', 'A'}}}) {
        t.press(t.next);
        EXPECT_EQ(t.tc->tutorial, step.page);
        t.s.run(2);
        for (char c : step.letters) EXPECT_EQ(t.s.w.count(game::letter_kind(c)), 1) << c;
        EXPECT_EQ(t.tiles(), static_cast<int>(step.letters.size()));
    }
    rt::Instance* tile_t = t.s.w.first(game::letter_kind('T'));
    EXPECT_NEAR(tile_t->x, 300, 10);
    t.s.w.destroy(*tile_t);
    t.s.run(1);
    ASSERT_TRUE(t.s.w.exists(game::letter_kind('T'))) << "made again on the next frame";
    rt::Instance* again = t.s.w.first(game::letter_kind('T'));
    EXPECT_EQ(again->depth, 100);
    EXPECT_NEAR(again->x, 300, 1);  // made at (300, 115), moved once since
    EXPECT_NEAR(again->y, 115, 2);
}

// The scripted letters fall through the page text: each tile and its letter
// are drawn after the text, so the letter shows over it.
TEST(Tutorial, TheFallingLettersAreDrawnOverThePageText) {
    Tutorial t;
    for (int page = 1; page <= 3; ++page) t.press(t.next);
    t.s.run(120);  // grown to full size, still under the text
    const auto& cmds = t.s.w.draw_list().commands();
    // The list's size stands for not found, so the assertion below catches a missing page text.
    std::size_t text_at = cmds.size();
    for (std::size_t n = 0; n < cmds.size(); ++n)
        if (const auto* x = std::get_if<rt::TextCmd>(&cmds[n]); x && x->text == game::tutorial_page_text(3)) text_at = n;
    ASSERT_LT(text_at, cmds.size());
    const rt::SpriteId tile = t.s.w.sprites().find("spr_tile");
    int tiles_after = 0, letters_after = 0;
    for (std::size_t n = 0; n < cmds.size(); ++n) {
        if (const auto* sp = std::get_if<rt::SpriteCmd>(&cmds[n]); sp && sp->sprite == tile) {
            EXPECT_GT(n, text_at) << "a tile under the text";
            ++tiles_after;
        }
        if (const auto* x = std::get_if<rt::TextCmd>(&cmds[n]); x && (x->text == "T" || x->text == "C" || x->text == "A")) {
            EXPECT_GT(n, text_at) << "the letter " << x->text << " under the text";
            ++letters_after;
        }
    }
    // Without these counts the order checks would also pass on a list with no tiles or letters.
    EXPECT_EQ(tiles_after, 3);
    EXPECT_EQ(letters_after, 3);
}

TEST(Tutorial, BackStopsTheHigherPagesLettersAndAScoreOf100StopsThemAll) {
    Tutorial t;
    for (int i = 0; i < 3; ++i) t.press(t.next);
    t.s.run(1);
    for (int i = 0; i < 3; ++i) t.press(t.back);
    EXPECT_EQ(t.tc->tutorial, 0);
    const int in_play = t.tiles();
    // Tiles from the higher pages may still be falling, so they are cleared first; a tile seen
    // after that would be a newly made one.
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k)
        for (rt::Instance* i : t.s.w.all_of(k)) t.s.w.destroy(*i);
    t.s.run(3);
    EXPECT_EQ(t.tiles(), 0) << in_play << " tiles were in play";

    t.s.g->score = 100;
    t.press(t.next);
    t.s.run(3);
    EXPECT_EQ(t.tiles(), 0);
    t.press(t.next);
    EXPECT_EQ(t.tc->tutorial, 2) << "the pages still turn";
}

TEST(Tutorial, NextOnTheLastPageEntersPlayInTheUnchangedModeWritingNothing) {
    Tutorial t;
    t.s.save_value("settings", "first", 1);
    for (int page = 1; page <= 9; ++page) {
        t.press(t.next);
        EXPECT_EQ(t.tc->tutorial, page);
        EXPECT_TRUE(drawn(t.s.w, game::tutorial_page_text(page)));
    }
    EXPECT_EQ(t.s.w.room_name(), "rm_tutorial");
    // A bare press, not the helper: this one leaves the room, and the helper would then read the
    // position of a button from the old room.
    t.s.press(t.next->x, t.next->y);
    EXPECT_EQ(t.s.w.room_name(), "rm_play");
    EXPECT_EQ(t.s.g->mode, 0);
    EXPECT_EQ(t.s.saved("settings", "first"), 1);
}

TEST(Tutorial, NoBestScoreIsWrittenThere) {
    Tutorial t;
    t.s.g->score = 900;
    // Raises check by hand while the score stands at 900 and no record exists; key 0 is the record
    // of mode 0.
    t.s.w.first_as<game::PlayController>(game::obj_spawner)->check = 1;
    t.s.run(2);
    EXPECT_FALSE(t.s.has_saved("records", "0"));
}

}  // namespace
