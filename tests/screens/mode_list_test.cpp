/*
 * Checks the room where a game mode is chosen: what it builds, which texts it draws and where its
 * presses lead. Opening the room creates the panel and the cards, and one frame must run before
 * any text can be found in the draw list. A card acts on the press alone: it sets the mode, looks
 * at the saved counter and moves on to play.
 */
#include <gtest/gtest.h>

#include "support/screens_fixture.h"

namespace {

using namespace screens_test;

TEST(ModeList, BuildsThePanelAndThreeCardsAndShowsTheirTexts) {
    ScreensWorld s;
    s.open("rm_mode");
    s.run(1);
    struct Placed {
        rt::KindId kind;
        double y;
        int depth;
    };
    // All four share x 540, so only height and depth tell them apart; the cards have a depth of
    // their own, below the panel's.
    for (Placed p : {Placed{game::obj_mode, 960, -10}, Placed{game::obj_mode_0, 550, -15},
                     Placed{game::obj_mode_z, 1125, -15}, Placed{game::obj_mode_x, 1700, -15}}) {
        rt::Instance* i = only<rt::Instance>(s.w, p.kind);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->x, 540);
        EXPECT_EQ(i->y, p.y);
        EXPECT_EQ(i->depth, p.depth);
    }
    // The double spaces and the line break are part of the text, and the search needs them
    // exactly.
    const auto normal = find_text(s.w, "Standard  game  play - \nPoints  will  count  towards  your  Total  Score.");
    ASSERT_TRUE(normal.has_value());
    EXPECT_EQ(normal->y, 350);
    EXPECT_EQ(normal->xscale, 0.7);
    EXPECT_EQ(normal->wrap_width, 1080);
    EXPECT_EQ(normal->line_sep, 85);
    EXPECT_TRUE(drawn(s.w, "Easier,  relaxed  game  play - Points  will  not  count  towards  your  Total  Score."));
    EXPECT_TRUE(drawn(s.w, "No strikes, just keep playing! - Points  will  not  count  towards  your  Total  Score."));
    for (const char* title : {"Normal Mode:", "Zen Mode:", "Endless Mode"}) EXPECT_TRUE(drawn(s.w, title)) << title;
    const auto zen_title = find_text(s.w, "Zen Mode:");
    // The title stands 350 above its card's centre, at 775.
    EXPECT_EQ(zen_title->y, 1125 - 350);
    const auto total = find_text(s.w, "Total Score: 0");
    ASSERT_TRUE(total.has_value());
    EXPECT_EQ(total->x, 15);
    EXPECT_EQ(total->y, 1883);
}

TEST(ModeList, ACardSetsItsModeClearsALargeCounterAndPlays) {
    struct Case {
        rt::KindId card;
        int mode;
        double total, total_after;
    };
    // The counter is cleared only above 1000: a value of exactly 1000 is kept, while 1001 goes to
    // 0.
    for (Case c : {Case{game::obj_mode_0, 0, 1000, 1000}, Case{game::obj_mode_z, 51, 1001, 0},
                   Case{game::obj_mode_x, 52, 2500, 0}}) {
        ScreensWorld s;
        s.open("rm_mode", 0);
        // Saved after the room has opened and before the press, so the card must read the counter
        // when it is pressed.
        s.save_value("ads", "total", c.total);
        rt::Instance* card = s.w.first(c.card);
        s.press(card->x, card->y);
        EXPECT_EQ(s.g->mode, c.mode);
        EXPECT_EQ(s.saved("ads", "total"), c.total_after);
        // Zen and Endless come with the variants; until then their controller sends the game back.
        if (c.mode == 0) {
            EXPECT_EQ(s.w.room_name(), "rm_play");
        }
    }
}

TEST(ModeList, ThePressOnTheBackBarGoesToTheTitle) {
    ScreensWorld s;
    s.open("rm_mode");
    // No release follows, so the bar has to act on the press.
    s.press(540, 1880);
    EXPECT_EQ(s.w.room_name(), "rm_main");
}

}  // namespace
