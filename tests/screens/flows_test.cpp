// End-to-end runs of the installed game on scripted input.
#include <gtest/gtest.h>

#include "core/play_controller.h"
#include "core/startup.h"
#include "screens/pause_menu.h"
#include "support/screens_fixture.h"

namespace {

using namespace screens_test;
using game::PlayController;

// Frames until the splash's timer ends it.
constexpr long kSplashFrames = 240;

// Options that open the play room at once in mode 0, for tests that have no use for the splash and
// the title.
game::StartOptions play_room_start() {
    game::StartOptions o;
    o.start_room = "rm_play";
    o.start_mode = 0;
    return o;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on and
// may report further failures.
void skip_splash(GameWorld& g) {
    g.press(540, 960);
    g.release(540, 960);
    ASSERT_EQ(g.w.room_name(), "rm_main");
}

// The position is read before the press, because the press may change the room and take the
// instance with it before the release is sent.
void press_and_release(GameWorld& g, const rt::Instance* i) {
    const double x = i->x, y = i->y;
    g.press(x, y);
    g.release(x, y);
}

// Any filled black rectangle counts, whatever its alpha or size, so the cover is found at each
// stage of its fade.
bool black_cover_drawn(const rt::World& w) {
    for (const rt::DrawCmd& c : w.draw_list().commands())
        if (const auto* r = std::get_if<rt::RectCmd>(&c); r && r->color == rt::kBlack && !r->outline) return true;
    return false;
}

TEST(Flows, TheSplashEndsByItsTimerAndTheTitleFadesInFromBlack) {
    GameWorld g;
    ASSERT_EQ(g.error, "");
    // Stops one frame short, so the timer is tested on both sides: frame 239 is still the splash
    // and frame 240 changes the room.
    g.run(kSplashFrames - 1);
    EXPECT_EQ(g.w.room_name(), "rm_ini");
    g.run(1);
    EXPECT_EQ(g.w.room_name(), "rm_main");
    // After a splash that ran out, obj_ini is still there in the title room and goes together with
    // the fade. A skipped splash leaves neither.
    EXPECT_TRUE(g.w.exists(game::obj_ini));
    EXPECT_TRUE(g.w.exists(game::obj_fade_in));
    g.run(1);
    EXPECT_TRUE(black_cover_drawn(g.w));
    g.run(98);  // the 99th drawn frame of the cover
    EXPECT_TRUE(black_cover_drawn(g.w));
    EXPECT_TRUE(g.w.exists(game::obj_ini));
    g.run(1);   // the 100th: the last one
    EXPECT_TRUE(black_cover_drawn(g.w));
    // The cover was drawn in this frame and removed before its end. The draw list still shows it
    // while the object is gone, so the bare title first appears one frame later.
    EXPECT_FALSE(g.w.exists(game::obj_fade_in));
    EXPECT_FALSE(g.w.exists(game::obj_ini));
    g.run(1);
    EXPECT_FALSE(black_cover_drawn(g.w));
}

// The picture of a frame is painted after its end, when a room change asked
// for in it has happened: the splash's last frame must still look like the
// splash, and the title's first like its cover, with no frame of the bare
// title colour between them.
TEST(Flows, TheSplashHandsOverToTheCoverWithNoBareFrame) {
    GameWorld g;
    ASSERT_EQ(g.error, "");
    g.run(kSplashFrames);
    ASSERT_EQ(g.w.room_name(), "rm_main");  // the splash's last frame was drawn in rm_ini
    // This list holds the splash's picture only until the next frame is run, so all the checks on
    // it come first.
    const auto& last_splash = g.w.draw_list().commands();
    ASSERT_FALSE(last_splash.empty());
    const auto* backdrop = std::get_if<rt::RectCmd>(&last_splash.front());
    ASSERT_NE(backdrop, nullptr) << "the splash paints its own background first";
    EXPECT_EQ(backdrop->color, game::kSplashBackground);
    EXPECT_EQ(backdrop->alpha, 1);
    EXPECT_FALSE(backdrop->outline);
    // The rectangle must reach all four edges of the 1080x1920 view, or the title's colour would
    // show beside it.
    EXPECT_LE(backdrop->x1, 0);
    EXPECT_LE(backdrop->y1, 0);
    EXPECT_GE(backdrop->x2, 1080);
    EXPECT_GE(backdrop->y2, 1920);
    g.run(1);  // the title room's first drawn frame
    const auto& first_title = g.w.draw_list().commands();
    ASSERT_FALSE(first_title.empty());
    // Being last matters: anything drawn after the opaque cover would show on top of it.
    const auto* cover = std::get_if<rt::RectCmd>(&first_title.back());
    ASSERT_NE(cover, nullptr) << "the cover is drawn last";
    EXPECT_EQ(cover->color, rt::kBlack);
    EXPECT_EQ(cover->alpha, 1);
}

TEST(Flows, ASkippedSplashOpensTheTitleWithoutTheFade) {
    GameWorld g;
    ASSERT_EQ(g.error, "");
    // Five frames are far from the 240 of the timer, so the room change can only come from the
    // press.
    g.run(5);
    skip_splash(g);
    EXPECT_FALSE(g.w.exists(game::obj_ini));
    EXPECT_FALSE(g.w.exists(game::obj_fade_in));
    g.run(1);
    EXPECT_FALSE(black_cover_drawn(g.w));
    EXPECT_TRUE(g.w.sound().is_playing("Song_0"));
    EXPECT_TRUE(g.w.sound().is_playing("Rain_0"));
}

TEST(Flows, TheFirstRunGoesThroughTheTutorialIntoPlay) {
    GameWorld g;
    ASSERT_EQ(g.error, "");
    skip_splash(g);
    // With no "first" value stored yet, the title counts as a first run and leaves these two
    // buttons out.
    EXPECT_FALSE(g.w.exists(game::obj_tutorial_button));
    EXPECT_FALSE(g.w.exists(game::obj_challenges_button));
    press_and_release(g, g.w.first(game::obj_play));
    EXPECT_EQ(g.w.room_name(), "rm_tutorial");
    // Stored on the way into the tutorial and not at its end; the title opened further down then
    // shows every button.
    EXPECT_EQ(g.saved("settings", "first"), 0);
    rt::Instance* next = g.w.first(game::obj_next);
    ASSERT_NE(next, nullptr);
    // Copied because the position is used once more for the release, when the tutorial room has
    // already been left.
    const double nx = next->x, ny = next->y;
    // Nine presses stay inside the tutorial and the tenth starts the game. The 20 frames after
    // each give the page time to settle before the next press.
    for (int page = 1; page <= 9; ++page) {
        g.press(nx, ny);
        g.release(nx, ny);
        g.run(20);
    }
    EXPECT_EQ(g.w.room_name(), "rm_tutorial");
    EXPECT_TRUE(g.w.exists(game::letter_kind('T')));
    g.press(nx, ny);
    EXPECT_EQ(g.w.room_name(), "rm_play");
    EXPECT_EQ(g.g->mode, 0);
    EXPECT_TRUE(g.w.exists(game::obj_spawner));
    g.release(nx, ny);

    // The next title shows everything and the play button leads to the mode list.
    g.w.goto_room("rm_main");
    g.run(2);
    EXPECT_TRUE(g.w.exists(game::obj_tutorial_button));
    EXPECT_TRUE(g.w.exists(game::obj_challenges_button));
    press_and_release(g, g.w.first(game::obj_play));
    EXPECT_EQ(g.w.room_name(), "rm_mode");
}

TEST(Flows, FourStrikesEndTheGameAndResetStartsANewOne) {
    GameWorld g(play_room_start());
    ASSERT_EQ(g.error, "");
    g.run(2);
    ASSERT_EQ(g.w.room_name(), "rm_play");
    // Space goes down in frame 1 and up in frame 31. The 300 points it leaves are the score that
    // every later check in this test rests on.
    rt::InputScript space;
    space.space(1, true).space(31, false);
    g.run_script(space, 31);
    EXPECT_EQ(g.g->score, 300);
    long frames = 0;
    // The player does nothing more, so strikes build up by themselves. The limit of 20000 frames
    // turns a game that never ends into a failure instead of a hang.
    while (!g.w.exists(game::obj_lose_screen) && frames < 20000) {
        g.run(1);
        ++frames;
    }
    ASSERT_TRUE(g.w.exists(game::obj_lose_screen)) << "no game over after " << frames << " frames";
    EXPECT_GE(g.w.first_as<PlayController>(game::obj_spawner)->strike, 4);
    // The loop needs the letter kinds to be consecutive ids from obj_A to obj_Z.
    for (rt::KindId k = game::obj_A; k <= game::obj_Z; ++k) EXPECT_FALSE(g.w.exists(k));
    EXPECT_FALSE(g.w.exists(game::obj_pause));
    g.run(100);
    EXPECT_TRUE(drawn(g.w, "SCORE: "));
    EXPECT_TRUE(drawn(g.w, "300"));
    // At 300 points a frame, the fourth frame already passes 1000, the mark above which the reset
    // clears the counter.
    EXPECT_GT(g.saved("ads", "total", 0), 1000) << "the counter grows every frame of the game over";
    // The buttons come one frame after the scores, hence the separate run(1) below.
    EXPECT_FALSE(g.w.exists(game::obj_rese));
    g.run(1);
    rt::Instance* reset = g.w.first(game::obj_rese);
    ASSERT_NE(reset, nullptr);
    g.press(reset->x, reset->y);
    // Cleared by the press; the old game's step of the same frame added its score once more.
    EXPECT_EQ(g.saved("ads", "total", 0), 300);
    EXPECT_FALSE(g.w.exists(game::obj_lose_screen));
    EXPECT_EQ(g.w.first_as<PlayController>(game::obj_spawner)->strike, 0);
    EXPECT_EQ(g.g->score, 0);
    EXPECT_TRUE(g.w.exists(game::obj_pause));
}

TEST(Flows, PauseAndResumeInBothCheckModes) {
    GameWorld g(play_room_start());
    ASSERT_EQ(g.error, "");
    g.run(2);
    auto* pause = g.w.first_as<game::PauseButton>(game::obj_pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(g.w.exists(game::obj_check_area)) << "start-up wrote man = 1";
    EXPECT_FALSE(g.w.exists(game::obj_check));
    const double px = pause->x, py = pause->y;

    // The order of the values matters: start-up stores man = 1, so the first toggle gives 0 and
    // the second takes it back to 1.
    for (double man : {0.0, 1.0}) {
        g.press(px, py);
        g.release(px, py);
        ASSERT_EQ(pause->pause, 1);
        // The toggle belongs to the menu and exists only while the game is paused. The stored
        // value changes at once, but the control in the room follows on resume.
        press_and_release(g, g.w.first(game::obj_check_toggle));
        EXPECT_EQ(g.saved("settings", "man"), man);
        g.run(10);
        g.press(px, py);
        g.release(px, py);
        EXPECT_EQ(pause->pause, 0);
        // Exactly one of the two controls may be left, so a resume has to remove the old one as
        // well as add the new one.
        EXPECT_EQ(g.w.exists(game::obj_check), man == 0);
        EXPECT_EQ(g.w.exists(game::obj_check_area), man == 1);
        EXPECT_TRUE(g.w.first(game::obj_spawner)->active());
        g.run(5);
    }
}

TEST(Flows, ASavedTotalUnlocksAChallengeThatItsCardStarts) {
    GameWorld g;
    ASSERT_EQ(g.error, "");
    // The values are saved while the splash is still up, since the title decides on its buttons
    // and its total when it opens.
    g.save_value("settings", "first", 0);
    g.save_value("records", "0", 1200);
    g.save_value("records", "51", 5000);  // Zen counts for nothing
    skip_splash(g);
    g.run(1);
    EXPECT_TRUE(drawn(g.w, "Total Score: 1200"));
    press_and_release(g, g.w.first(game::obj_challenges_button));
    ASSERT_EQ(g.w.room_name(), "rm_challenges");
    // One full thousand in 1200 gives card 1, plus the locked card 2. With the 5000 of Zen added,
    // the total would be 6200 and there would be seven cards.
    EXPECT_EQ(g.w.count(game::obj_challenges), 2);
    g.run(1);
    g.click(300, 960);  // card 1 stands on the left half of the screen
    EXPECT_EQ(g.w.room_name(), "rm_play");
    EXPECT_EQ(g.g->mode, 1);
}

}  // namespace
