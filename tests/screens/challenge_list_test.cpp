/*
 * Runs the challenge list on scripted touches and checks how it opens, scrolls, draws its cards
 * and tells a tap from a drag. The saved total score decides how many cards there are and which of
 * them is locked, so a test sets it before the room opens. Touches go through the fixture one
 * frame at a time, and the tests read the view's x, the room name and the draw list afterwards.
 * Scrolling and tapping share the same touches, which is why the drag cases keep clear of the
 * cards while the tap cases aim at them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "screens/challenge_list.h"
#include "screens/scrolling.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::ChallengeCard;
using game::ListController;

// The total must be set between the two rooms: the cards exist as soon as rm_challenges has
// opened, and their number and locks follow from the total at that moment.
void open_list(ScreensWorld& s, double totalscore) {
    s.open("rm_mode");
    s.g->totalscore = totalscore;
    s.open("rm_challenges");
}

// Touches away from every card and from the controller's bar, so that a
// quick release is no tap on anything.
constexpr double kTouchY = 100;

// `held` and `views` run in step and need equal lengths. The first entry of `after_release`
// belongs to the release frame itself, not to the frame after it. When that list is empty, the
// finger is never lifted and `rest` is not looked at.
struct DragCase {
    const char* name;
    double total;       // 1000: two cards, limits 0 and 1080
    double start_view;  // the view's x before the first touch
    std::vector<double> held;        // x on successive held frames (view units), the first a press
    std::vector<double> views;       // the view's x after each of them
    std::vector<double> after_release;  // the view's x on the frames after the release
    double rest = 0;                 // where it ends up, when after_release is given
};

// Runs one worked example with the window's viewport `vp`; the held
// positions are given in view units (a full-size screen's device units) and
// mapped through it, as a script's are.
void run_drag_case(const DragCase& c, rt::DeviceViewport vp) {
    ScreensWorld s;
    s.w.set_device_viewport(vp);
    open_list(s, c.total);
    // Opening the list puts the view in the middle of the strip, so the case's own start position
    // has to be written after that.
    s.w.view().x = c.start_view;
    for (std::size_t i = 0; i < c.held.size(); ++i) {
        if (i == 0) {
            s.press(c.held[i], kTouchY);
        } else {
            s.move(c.held[i], kTouchY);
        }
        EXPECT_NEAR(s.w.view().x, c.views[i], 1e-9) << c.name << ", held frame " << i + 1;
    }
    // These cases end with the finger still down; they check the drag alone.
    if (c.after_release.empty()) return;
    s.release(c.held.back(), kTouchY);
    EXPECT_EQ(s.w.room_name(), "rm_challenges") << c.name;
    // The view already glides in the release frame. After steps of 30 it moves by 15, then 14,
    // then 13: 480, 465, 451, 438. The whole glide is 15 + 14 + ... + 1 = 120, which ends at 360.
    EXPECT_NEAR(s.w.view().x, c.after_release[0], 1e-9) << c.name << ", release frame";
    for (std::size_t i = 1; i < c.after_release.size(); ++i) {
        s.run(1);
        EXPECT_NEAR(s.w.view().x, c.after_release[i], 1e-9) << c.name << ", frame " << i << " after";
    }
    // Sixty frames are enough for both endings. A glide from a step of 31 takes 16 frames, and a
    // view coming back from -30 by a fifth a frame needs 47 to get within the 0.001 allowed here.
    s.run(60);
    EXPECT_NEAR(s.w.view().x, c.rest, 1e-3) << c.name << ", at rest";
}

// The view moves against the finger: from 300 to 330 takes it from 540 to 510. A turn of direction
// or a still frame holds the view for a while before it follows again. Past the limit at 0, a
// further drag in the same direction does not push it on; it returns by a fifth a frame, -30, -24,
// -19.2. A finger that stops out there and then lifts leaves the view at -30. With one card both
// limits are 0 and nothing moves.
const DragCase kDragCases[] = {
        DragCase{"glide after release", 1000, 540, {300, 330, 360}, {540, 510, 480}, {465, 451, 438}, 360},
        DragCase{"turn back", 1000, 540, {300, 330, 360, 350, 340, 330}, {540, 510, 480, 480, 480, 490}, {}, 0},
        DragCase{"still frame", 1000, 540, {300, 330, 360, 360, 390, 420}, {540, 510, 480, 480, 480, 450}, {}, 0},
        DragCase{"first step against 0", 1000, 540, {800, 770, 740, 710}, {540, 570, 570, 600}, {}, 0},
        DragCase{"past the near limit", 1000, 40, {300, 330, 370, 400, 430, 460},
                 {40, 10, -30, -24, -19.2, -15.36}, {}, 0},
        DragCase{"released past the limit", 1000, 40, {300, 330, 370}, {40, 10, -30}, {-24, -19.2}, 0},
        DragCase{"held still, then released", 1000, 40, {300, 330, 370, 370}, {40, 10, -30, -30},
                 {-30, -30, -30}, -30},
        DragCase{"a step of 31 glides 128", 1000, 1080, {300, 331}, {1080, 1049}, {1033.5, 1019}, 921},
        DragCase{"one card: right", 0, 0, {300, 400, 500}, {0, 0, 0}, {0}, 0},
        DragCase{"one card: left", 0, 0, {500, 400, 300}, {0, 0, 0}, {0}, 0},
};

class ListScrolling : public ::testing::TestWithParam<DragCase> {};

TEST_P(ListScrolling, TheViewFollowsTheWorkedDragExamples) { run_drag_case(GetParam(), {}); }

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ListScrolling, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& p) { return "Case" + std::to_string(p.index); });

// The same finger motion on the screen moves the list the same way in any
// window: the default 540x960 one, letterboxed ones and an odd scale.
TEST(ListScrollingInAnyWindow, TheWorkedExamplesHoldAtEveryWindowSize) {
    // All five have the shape of the 1080x1920 view, at scales of 1/2, 1/2, 2/3, 9/16 and 2. The
    // offsets make sure that the bars around the picture are taken out before scaling.
    const rt::DeviceViewport windows[] = {
        {0, 0, 540, 960}, {80, 0, 540, 960}, {0, 52, 720, 1280}, {13, 7, 607.5, 1080}, {0, 0, 2160, 3840}};
    for (const rt::DeviceViewport& vp : windows) {
        // The case names repeat for every window, so a failure needs the viewport beside it to be
        // found.
        SCOPED_TRACE("viewport " + std::to_string(vp.x) + "," + std::to_string(vp.y) + " " + std::to_string(vp.w) +
                     "x" + std::to_string(vp.h));
        for (const DragCase& c : kDragCases) run_drag_case(c, vp);
    }
}

TEST(Scrolling, AGlideLeavesTheMomentumHalfBelowZeroAndNoIntensityGivesNone) {
    ScreensWorld s;
    open_list(s, 1000);
    s.w.view().x = 1080;
    s.press(300, kTouchY);
    s.move(331, kTouchY);
    auto* list = s.w.first_as<ListController>(game::obj_scroll);
    // The momentum is half of the last step: 31 / 2 = 15.5.
    EXPECT_EQ(list->scroll_state.momentum[game::kHorizontalAxis], 15.5);
    s.release(331, kTouchY);
    s.run(40);
    // It falls by one a frame: 15.5, 14.5, ... 0.5 give 16 moves, 128 units together, and the next
    // value, -0.5, stops the glide. The leftover is not set to zero, so code that asks whether a
    // glide is over must not compare with 0.
    EXPECT_EQ(list->scroll_state.momentum[game::kHorizontalAxis], -0.5);

    // A fresh state is passed to scroll directly, apart from the list's own controller, so nothing
    // of the glide above can reach these checks.
    game::ScrollState st;
    game::enable_scrolling(st);
    s.press(500, kTouchY);
    game::scroll(s.w, st, 0, 0, 5000, 1920, 0, 0);
    EXPECT_EQ(st.momentum[game::kHorizontalAxis], 0);
    EXPECT_EQ(st.momentum[game::kVerticalAxis], 0) << "axes 0: the horizontal axis only";
    // The touch is at y 100, so a 0 here shows that the vertical position was not even recorded.
    EXPECT_EQ(st.previous_position[game::kVerticalAxis], 0);
}

// One card stands for each full thousand of the total, plus one locked card after them, with fifty
// as the cap. A total of 2999 gives cards 1 and 2 unlocked and card 3 locked. At 50000 every card
// is unlocked and `first_locked` is 0.
struct ListCase {
    double total;
    int cards;
    double view_x;
    int first_locked;  // 0: none
};

class ListOpening : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListOpening, MakesOneCardPerUnlockedChallengeAndOneLockedInTheMiddleOfTheStrip) {
    const ListCase& c = GetParam();
    ScreensWorld s;
    open_list(s, c.total);
    const auto cards = s.w.all_of(game::obj_challenges);
    ASSERT_EQ(static_cast<int>(cards.size()), c.cards);
    for (int i = 0; i < c.cards; ++i) {
        // This relies on all_of giving the cards in challenge order, since the index alone
        // predicts number and position.
        const auto* card = static_cast<const ChallengeCard*>(cards[static_cast<std::size_t>(i)]);
        EXPECT_EQ(card->challenge, i + 1);
        // Each card takes one view width of 1080 and is centred in it.
        EXPECT_EQ(card->x, 540 + 1080 * i);
        EXPECT_EQ(card->y, 960);
        EXPECT_EQ(card->depth, -101);
        const bool locked = c.first_locked != 0 && i + 1 >= c.first_locked;
        // The locked text is recognised by its opening words, as the number after them differs
        // from card to card.
        EXPECT_EQ(card->text.rfind("Have a Total Score of over ", 0) == 0, locked) << card->text;
    }
    // The middle is half of what the strip has beyond one view. Three cards make 3240, less 1080
    // is 2160, and half of that is 1080. Fifty make (54000 - 1080) / 2 = 26460.
    EXPECT_EQ(s.w.view().x, c.view_x);
    EXPECT_EQ(s.w.view().y, 0);
    EXPECT_EQ(s.w.drag_time(), 0.16);
    s.run(1);
    // After a step the controller stands at the centre of the view, half a view width right of its
    // left edge, so that it travels with the scrolling.
    EXPECT_EQ(s.w.first(game::obj_scroll)->x, c.view_x + 540);
}

// The totals sit on both sides of each threshold, 999 against 1000 and 49999 against 50000.
// Not-a-number counts as no score and infinity as a full one, so neither may reach a card count
// unclamped.
INSTANTIATE_TEST_SUITE_P(Totals, ListOpening,
                         ::testing::Values(ListCase{0, 1, 0, 1}, ListCase{999, 1, 0, 1},
                                           ListCase{1000, 2, 540, 2}, ListCase{2999, 3, 1080, 3},
                                           ListCase{49999, 50, 26460, 50}, ListCase{50000, 50, 26460, 0},
                                           ListCase{1e9, 50, 26460, 0},
                                           // Odd totals from a damaged save: still one to fifty cards.
                                           ListCase{-1, 1, 0, 1}, ListCase{-1e308, 1, 0, 1},
                                           ListCase{std::numeric_limits<double>::quiet_NaN(), 1, 0, 1},
                                           ListCase{std::numeric_limits<double>::infinity(), 50, 26460, 0}));

// The comparison is exact, including the spaces: some texts have one space after the line break
// and others two. Evening them out would fail here.
TEST(ChallengeCards, TextsAsQuoted) {
    EXPECT_EQ(game::unlocked_card_text(1), "Easy E: \n Only words with the letter 'E' will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(4), "T Time: \n Only words with the letter 'T' will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(19), "Hahahah: \n  Only words with the letter 'H' will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(24), "worD: \n  Only words with the letter 'D' will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(34), "Many M's: \n  Only words with the letter 'M' will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(26), ":sdrawkcaB \n Only words spelled backwards will be accepted!");
    EXPECT_EQ(game::unlocked_card_text(50),
              "Some of Everything!: \n A random challenge will take effect when a word is accepted.");
    EXPECT_EQ(game::locked_card_text(7), "Have a Total Score of over 7000 to play this challenge!");
    for (int n = 1; n <= 50; ++n) EXPECT_FALSE(game::challenge_sentence(n).empty()) << n;
}

TEST(ChallengeCards, RecordLineAndDimmingFollowTheUnlockRule) {
    ScreensWorld s;
    s.open("rm_mode");
    // The record is stored under the challenge's number, and before the list opens, so that the
    // cards find it when they are made.
    s.save_value("records", "1", 450);
    open_list(s, 1000);
    s.run(1);
    const auto cards = s.w.all_of(game::obj_challenges);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(static_cast<ChallengeCard*>(cards[0])->record, "High Score: 450");
    EXPECT_EQ(static_cast<ChallengeCard*>(cards[1])->record, "High Score: 0");
    EXPECT_TRUE(drawn(s.w, "High Score: 450"));
    // The locked card does hold the text "High Score: 0", as checked above; it just does not draw
    // it.
    EXPECT_FALSE(drawn(s.w, "High Score: 0")) << "no record line on a locked card";
    std::vector<double> play_alphas;
    for (const rt::TextCmd& t : drawn_texts(s.w))
        if (t.text == "PLAY") play_alphas.push_back(t.alpha);
    // The values come in drawing order: card 1 is unlocked and fully opaque, while card 2 is
    // locked and dimmed.
    EXPECT_EQ(play_alphas, (std::vector<double>{1, 0.4}));
    const auto challenge1 = find_text(s.w, "Challenge 1");
    ASSERT_TRUE(challenge1.has_value());
    EXPECT_EQ(challenge1->y, 960 - 510);
    const auto back = find_text(s.w, "Back");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->halign, rt::HAlign::right);
    // The bar moves with the view: the view's left edge at 540, plus 540 to its centre, plus 525.
    // That is 1605, 15 units inside the right edge at 1620.
    EXPECT_EQ(back->x, 540 + 540 + 525);
    EXPECT_EQ(back->y, 1883);
    EXPECT_TRUE(drawn(s.w, "Total Score: 1000"));
}

TEST(ChallengeCards, UnlockedCardsShowTheOpenArtLockedOnesThePadlock) {
    ScreensWorld s;
    open_list(s, 2000);  // cards 1 and 2 unlocked, 3 locked
    s.run(1);
    const rt::SpriteId card = s.w.sprites().find("spr_challenge_card");
    ASSERT_GE(s.w.sprites().get(card)->frames, 2) << "frame 0 locked, frame 1 unlocked";
    std::vector<int> frames;
    for (const rt::DrawCmd& c : s.w.draw_list().commands())
        if (const auto* sp = std::get_if<rt::SpriteCmd>(&c); sp && sp->sprite == card) frames.push_back(sp->frame);
    // The view opens at 1080, over card 2 alone, yet the cards on both sides of it are in the draw
    // list too.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 0}));
}

TEST(ChallengeCards, ATapOnAnUnlockedCardPlaysItALockedOneIgnoresIt) {
    ScreensWorld s;
    open_list(s, 1000);  // view at 540: card 1 on the left half, card 2 on the right
    // With the view at 540, x 300 on the screen is 840 in the room, left of the border between the
    // cards at 1080. Card 2 begins at 540 on the screen.
    s.click(300, 960);   // card 1
    EXPECT_EQ(s.w.room_name(), "rm_play");
    EXPECT_EQ(s.g->mode, 1);
    EXPECT_EQ(s.w.drag_time(), 0) << "the play controller sets it back";
}

// Each path entry is one frame, and the last one is the release. A path therefore needs at least
// two entries, or the finger would never be lifted.
struct TouchCase {
    const char* name;
    std::vector<std::pair<double, double>> path;  // one position per frame, the first the press
    bool plays;  // released on an unlocked card: a tap starts it
};

class CardTouches : public ::testing::TestWithParam<TouchCase> {};

// Only a touch that ends within the drag time and never strays more than 24
// view units from its press is a tap.
TEST_P(CardTouches, OnlyAShortTouchThatStaysPutIsATap) {
    const TouchCase& c = GetParam();
    ScreensWorld s;
    // No touch can land on a locked card here, so the path alone decides whether play starts.
    open_list(s, 50000);  // every card unlocked
    // Playable challenges start at 1, so a mode other than 0 afterwards proves that a card has set
    // it.
    s.g->mode = 0;
    for (std::size_t i = 0; i < c.path.size(); ++i) {
        const auto [x, y] = c.path[i];
        if (i == 0) {
            s.press(x, y);
        } else if (i + 1 < c.path.size()) {
            s.move(x, y);
        } else {
            s.release(x, y);
        }
    }
    // Guards the cases themselves: the longest path has six steps, 6 / 60 = 0.1 s. Every refusal
    // is thus due to the distance and not to the time.
    EXPECT_LT(static_cast<double>(c.path.size() - 1) / 60, 0.16) << c.name << ": released within the drag time";
    EXPECT_EQ(s.w.room_name(), c.plays ? "rm_play" : "rm_challenges") << c.name;
    EXPECT_EQ(s.g->mode != 0, c.plays) << c.name;
}

// Distance is measured in both directions together: (16, 16) from the press is about 22.6 and
// still a tap, while 25 straight down is not. "Out and back" lifts exactly where it was pressed,
// so the card must remember that the finger had strayed 60 units and not compare only the end
// points.
INSTANTIATE_TEST_SUITE_P(
    TapOrSwipe, CardTouches,
    ::testing::Values(
        TouchCase{"still", {{300, 900}, {300, 900}}, true},
        TouchCase{"within 24", {{300, 900}, {310, 910}, {316, 916}}, true},
        TouchCase{"a 100 ms flick", {{900, 900}, {780, 900}, {660, 900}, {540, 900}, {420, 900}, {300, 900}, {300, 900}},
                  false},
        TouchCase{"25 units down", {{300, 900}, {300, 925}}, false},
        TouchCase{"out and back", {{300, 900}, {360, 900}, {300, 900}}, false}),
    [](const ::testing::TestParamInfo<TouchCase>& p) { return "Case" + std::to_string(p.index); });

TEST(ChallengeCards, TheTapDistanceIsInViewUnitsAtAnyWindowSize) {
    // A 540x960 window letterboxed in 700x960: one device unit is two view units.
    ScreensWorld s;
    s.w.set_device_viewport({80, 0, 540, 960});
    open_list(s, 50000);
    s.g->mode = 0;
    s.press(300, 900);  // script positions are view units, mapped through the viewport
    // In this window 26 view units are 13 device units, and the 22 below are 11. Measured in
    // device units both would be under 24 and count as taps, so the pair fails if the mapping is
    // left out.
    s.release(326, 900);
    EXPECT_EQ(s.w.room_name(), "rm_challenges") << "26 view units is a drag";
    s.press(300, 900);
    s.release(322, 900);
    EXPECT_EQ(s.w.room_name(), "rm_play") << "22 view units is a tap";
}

TEST(ChallengeCards, LockedCardTapAndTheBackBar) {
    ScreensWorld s;
    open_list(s, 1000);
    s.g->mode = 0;
    // Screen x 800 is 1340 in the room, on the card centred at 1620.
    s.click(800, 960);  // card 2, locked
    EXPECT_EQ(s.w.room_name(), "rm_challenges");
    EXPECT_EQ(s.g->mode, 0);
    // The bar acts on the press itself; unlike a card, it does not wait for the release.
    s.press(540, 1880);  // the controller's bar
    EXPECT_EQ(s.w.room_name(), "rm_main");
    EXPECT_EQ(s.w.drag_time(), 0.16) << "the list's drag time outlives the list";
}

}  // namespace
