// The sound model: instances of a sound, pause and resume, gains and fades.
#include <gtest/gtest.h>

#include "runtime/sound.h"

namespace rt_test {
namespace {

// Tests the sound model on a clock moved by hand, so fades are checked at exact times without
// waiting. The model reads the clock whenever a gain is asked for, so a test sets the time first
// and then queries. Gains belong to a sound name and exist without any playing voice, while play()
// adds a separate voice on each call.
class SoundTest : public ::testing::Test {
protected:
    rt::ManualClock clock;
    rt::SoundModel sound{clock};
};

// A strike's cross-fade: the old loop goes to silence and plays on.
TEST_F(SoundTest, FadeToZeroLeavesTheLoopPlayingAtGainZero) {
    sound.play("Song_0", 10, true);
    clock.set(1000);
    sound.set_gain("Song_0", 0, 5200);
    sound.play("Song_1", 10, true);
    // Puts the gain at 0 at once so that the next fade rises from silence. Without it the fade
    // would start from the default gain of 1 and stay there.
    sound.set_gain("Song_1", 0, 0);
    sound.set_gain("Song_1", 1, 5200);

    // The fades began at 1000 and last 5200 ms, so 3600 is 2600 ms in, exactly half way.
    clock.set(3600);
    EXPECT_DOUBLE_EQ(sound.gain("Song_0"), 0.5);
    EXPECT_DOUBLE_EQ(sound.gain("Song_1"), 0.5);
    clock.set(6200);
    EXPECT_DOUBLE_EQ(sound.gain("Song_0"), 0);
    EXPECT_DOUBLE_EQ(sound.gain("Song_1"), 1);
    clock.set(60000);
    EXPECT_DOUBLE_EQ(sound.gain("Song_0"), 0);
    EXPECT_TRUE(sound.is_playing("Song_0"));
    EXPECT_EQ(sound.voices().size(), 2u);
}

struct GainCase {
    double at_ms;
    double gain;
};

class FadeTest : public SoundTest, public ::testing::WithParamInterface<GainCase> {};

// From 0.8 to 0.2 over 600 ms starting at 1000 ms.
TEST_P(FadeTest, GainIsLinearOverTheFade) {
    sound.set_gain("Rain_0", 0.8, 0);
    clock.set(1000);
    sound.set_gain("Rain_0", 0.2, 600);
    // Asks about a time other than the clock's, which still stands at 1000. At 1150 a quarter of
    // the fade is over: 0.8 - 0.6 * 150 / 600 = 0.65. Times outside the fade give its start or end
    // value.
    EXPECT_NEAR(sound.gain_at("Rain_0", GetParam().at_ms), GetParam().gain, 1e-12);
    clock.set(GetParam().at_ms);
    EXPECT_NEAR(sound.gain("Rain_0"), GetParam().gain, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Times, FadeTest,
                         ::testing::Values(GainCase{0, 0.8}, GainCase{1000, 0.8}, GainCase{1150, 0.65},
                                           GainCase{1300, 0.5}, GainCase{1600, 0.2},
                                           GainCase{9999, 0.2}));

TEST_F(SoundTest, GainIsOneUntilSetAndANewFadeStartsFromTheCurrentValue) {
    EXPECT_EQ(sound.gain("Song_2"), 1);
    sound.set_gain("Song_2", 0, 1000);
    clock.set(500);
    sound.set_gain("Song_2", 1, 1000);  // from 0.5
    clock.set(1000);
    // The second fade runs from 0.5 at 500 ms to 1 at 1500 ms, so half way it gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(sound.gain("Song_2"), 0.75);
    sound.set_gain("Song_2", 0.3, 0);  // at once
    EXPECT_DOUBLE_EQ(sound.gain("Song_2"), 0.3);
    EXPECT_EQ(sound.gain("Song_3"), 1);  // per sound
}

TEST_F(SoundTest, PauseResumeAndStopActOnEveryInstanceAndPausedCountsAsPlaying) {
    sound.play("Song_0", 10, true);
    sound.play("Song_0", 10, true);
    sound.play("Rain_0", 10, true);
    EXPECT_TRUE(sound.is_playing("Song_0"));
    EXPECT_FALSE(sound.is_paused("Song_0"));

    sound.pause("Song_0");
    EXPECT_TRUE(sound.is_playing("Song_0"));
    EXPECT_TRUE(sound.is_paused("Song_0"));
    EXPECT_FALSE(sound.is_paused("Rain_0"));
    // is_paused() answers for the name as a whole; this loop checks that both Song_0 voices were
    // paused and the Rain_0 voice was not.
    for (const rt::Voice& v : sound.voices()) EXPECT_EQ(v.paused, v.sound == "Song_0");

    sound.resume("Song_0");
    EXPECT_FALSE(sound.is_paused("Song_0"));

    sound.stop("Song_0");
    EXPECT_FALSE(sound.is_playing("Song_0"));
    EXPECT_TRUE(sound.is_playing("Rain_0"));
    sound.stop_all();
    EXPECT_TRUE(sound.voices().empty());
}

TEST_F(SoundTest, VoicesKeepLoopAndPriorityAndAShotEndsWhenPlayedOut) {
    rt::VoiceId shot = sound.play("Click", 3, false);
    rt::VoiceId loop = sound.play("Song_0", 10, true);
    ASSERT_EQ(sound.voices().size(), 2u);
    // Voices are listed in the order they were played, so index 0 is the shot and 1 the loop.
    EXPECT_EQ(sound.voices()[0].priority, 3);
    EXPECT_FALSE(sound.voices()[0].loop);
    EXPECT_TRUE(sound.voices()[1].loop);
    EXPECT_NE(shot, loop);
    sound.voice_finished(shot);
    sound.voice_finished(loop);  // a loop never plays out
    ASSERT_EQ(sound.voices().size(), 1u);
    EXPECT_EQ(sound.voices()[0].id, loop);
}

}  // namespace
}  // namespace rt_test
