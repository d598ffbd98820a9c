/*
 * Checks the screen shown after a lost game: it adds the score to a saved counter, clears the
 * letter tiles, fades in, and then offers reset, menu and exit. Each test builds a lost game by
 * hand and steps it frame by frame. The timing is shared by all of them: the scores appear in
 * frame 100 and the buttons in frame 101, so a test that presses a button has to run 101 frames
 * first.
 */
#include <gtest/gtest.h>

#include "core/play_controller.h"
#include "screens/lose_screen.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::LoseScreen;
using game::PlayController;

// A play room with the game over screen already open. Best score, score and counter are set before
// the screen is created, because its creation already adds the score to the counter.
struct LostGame {
    LostGame(double best, double score, double total) {
        s.open("rm_mode");
        s.save_value("ads", "total", total);
        s.open("rm_play", 0);
        pc = s.w.first_as<PlayController>(game::obj_spawner);
        pc->high_score = best;
        s.g->score = score;
        held = s.w.create(game::letter_kind('E'), 300, 1343, 100);
        falling = s.w.create(game::letter_kind('X'), 600, 300, 100);
        // Created directly, with the game still running, so that only the
        // screen adds to the counter.
        screen = s.w.create_as<LoseScreen>(game::obj_lose_screen, 540, 960, 0);
    }
    // The pointers below refer to instances in this world. A press that changes the room takes
    // them away, so nothing may be read through them after that.
    ScreensWorld s;
    PlayController* pc = nullptr;
    rt::Instance* held = nullptr;
    rt::Instance* falling = nullptr;
    LoseScreen* screen = nullptr;
};

TEST(LoseScreen, CountsTheScoreOnceAndRemovesEveryTileAtCreation) {
    LostGame l(500, 320, 1000);
    // The counter becomes 1000 + 320 = 1320 at creation, and the five frames run below must leave
    // it there.
    EXPECT_EQ(l.s.saved("ads", "total"), 1320);
    EXPECT_TRUE(l.held->destroyed());
    EXPECT_TRUE(l.falling->destroyed());
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) EXPECT_FALSE(l.s.w.exists(k));
    l.s.run(5);
    EXPECT_EQ(l.s.saved("ads", "total"), 1320);
}

TEST(LoseScreen, FadesIn100FramesThenShowsScoresAndThenItsButtons) {
    LostGame l(500, 320, 0);
    EXPECT_EQ(l.screen->alpha, 0);
    // Frame 99 is the last one not fully opaque. The scores wait for alpha 1 exactly, and the
    // buttons for one frame more.
    l.s.run(99);
    EXPECT_LT(l.screen->alpha, 1);
    EXPECT_FALSE(drawn(l.s.w, "SCORE: "));
    l.s.run(1);
    EXPECT_EQ(l.screen->alpha, 1);
    EXPECT_TRUE(drawn(l.s.w, "SCORE: "));
    EXPECT_FALSE(l.s.w.exists(game::obj_rese));
    l.s.run(1);
    struct Button {
        rt::KindId kind;
        double y;
    };
    // The buttons stand 284.5 units apart, starting at 960.5.
    for (Button b : {Button{game::obj_rese, 960.5}, Button{game::obj_menu, 1245}, Button{game::obj_exit, 1529.5}}) {
        rt::Instance* i = only<rt::Instance>(l.s.w, b.kind);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->x, 540);
        EXPECT_EQ(i->y, b.y);
        EXPECT_EQ(i->depth, -10);
    }
    // The screen goes on stepping at full alpha, so it must not build its buttons again in later
    // frames.
    l.s.run(30);
    EXPECT_EQ(l.s.w.count(game::obj_rese), 1) << "each button once";
}

TEST(LoseScreen, ShowsTheLargerOfTheOldBestAndTheScore) {
    struct Case {
        double best, score;
        const char* high, *now;
    };
    // One score is below the old best and one above it. In the second case both lines read 810, so
    // the text alone cannot tell them apart.
    for (const Case& c : {Case{500, 320, "500", "320"}, Case{500, 810, "810", "810"}}) {
        LostGame l(c.best, c.score, 0);
        l.s.run(100);
        const auto high_label = find_text(l.s.w, "HIGH SCORE: ");
        const auto high = find_text(l.s.w, c.high);
        ASSERT_TRUE(high_label.has_value());
        ASSERT_TRUE(high.has_value());
        EXPECT_EQ(high_label->halign, rt::HAlign::right);
        EXPECT_EQ(high->halign, rt::HAlign::left);
        // The label ends and the number starts at the same x, so they meet there however long the
        // number is.
        EXPECT_EQ(high_label->x, 690);
        EXPECT_EQ(high->x, 690);
        EXPECT_EQ(high->y, 960 - 568.5);
        std::optional<rt::TextCmd> now;
        // The height picks the score's own line, 960 - 284 = 676; the high score stands at 391.5.
        for (const rt::TextCmd& t : drawn_texts(l.s.w))
            if (t.text == c.now && t.y == 960 - 284) now = t;
        ASSERT_TRUE(now.has_value()) << c.now;
        EXPECT_EQ(now->x, 690);
    }
}

TEST(LoseScreen, ResetStartsANewGameOfTheSameModeAndClearsALargeCounter) {
    LostGame l(500, 320, 2000);
    l.s.g->mode = 0;
    l.s.run(101);
    // The id is copied before the press, as the press replaces the controller that `pc` points to.
    const rt::InstanceId old_controller = l.pc->id;
    rt::Instance* reset = l.s.w.first(game::obj_rese);
    l.s.press(reset->x, reset->y);
    // Creation brought the counter to 2320, which is large enough for the reset to clear it.
    EXPECT_EQ(l.s.saved("ads", "total"), 0);
    EXPECT_EQ(l.s.w.room_name(), "rm_play");
    auto* pc = l.s.w.first_as<PlayController>(game::obj_spawner);
    ASSERT_NE(pc, nullptr);
    EXPECT_NE(pc->id, old_controller);
    EXPECT_EQ(pc->strike, 0);
    EXPECT_EQ(l.s.g->score, 0);
    EXPECT_FALSE(l.s.w.exists(game::obj_lose_screen));
}

// Each half has a game of its own, because the menu button leaves the room that the exit button is
// needed in.
TEST(LoseScreen, MenuGoesToTheTitleAndExitEndsTheGameOnTheSecondPress) {
    {
        LostGame l(0, 10, 0);
        l.s.run(101);
        rt::Instance* menu = l.s.w.first(game::obj_menu);
        l.s.press(menu->x, menu->y);
        l.s.release(menu->x, menu->y);
        EXPECT_EQ(l.s.w.room_name(), "rm_main");
    }
    {
        LostGame l(0, 10, 0);
        l.s.run(101);
        rt::Instance* exit = l.s.w.first(game::obj_exit);
        l.s.press(exit->x, exit->y);
        l.s.release(exit->x, exit->y);
        // The first press, even with its release, only arms the button; the second one ends the
        // game as it goes down.
        EXPECT_FALSE(l.s.w.game_ended());
        l.s.run(10);
        l.s.press(exit->x, exit->y);
        EXPECT_TRUE(l.s.w.game_ended());
    }
}

}  // namespace
