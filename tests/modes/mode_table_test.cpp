// The table of modes: every mode has its step in the play script table, and
// every mode but the mixed challenge has a row of step rules.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/play_controller.h"
#include "core/play_scripts.h"
#include "modes/mode_table.h"
#include "variants/variants.h"

namespace game {
namespace {

TEST(ModeTable, EveryModeHasItsStepAndAllButTheMixedChallengeARow) {
    Game g;
    register_play_scripts(g);
    for (int mode = 0; mode <= kEndlessMode; ++mode) {
        EXPECT_TRUE(has_play_script(g, step_script_of_mode(mode))) << mode;
        EXPECT_EQ(step_rules_for_mode(mode).has_value(), mode != 50) << mode;
    }
    EXPECT_FALSE(step_rules_for_mode(-1));
    EXPECT_FALSE(step_rules_for_mode(kEndlessMode + 1));
    EXPECT_EQ(step_script_of_mode(kZenMode), 55);
    EXPECT_EQ(step_script_of_mode(kEndlessMode), 56);
}

// The facts table and the families' rows cover the same modes: every mode a
// title and a row of step rules (the mixed challenge: every mode it draws),
// every challenge and no other mode a card sentence.
TEST(ModeTable, EveryModeHasATitleARuleRowAndEveryChallengeACard) {
    EXPECT_EQ(kModeCount, 53);
    EXPECT_EQ(kPlayScriptCount, step_script_of_mode(kEndlessMode) + 1);
    for (int mode = 0; mode < kModeCount; ++mode) {
        EXPECT_FALSE(mode_title(mode).empty()) << mode;
        if (mode == kMixedChallenge) {
            for (int drawn : mixed_challenge_pool()) EXPECT_TRUE(step_rules_for_mode(drawn)) << drawn;
        } else {
            EXPECT_TRUE(step_rules_for_mode(mode)) << mode;
        }
        EXPECT_EQ(!challenge_sentence(mode).empty(), is_challenge(mode)) << mode;
    }
    EXPECT_TRUE(mode_title(kModeCount).empty());
    EXPECT_TRUE(mode_title(-1).empty());
}

// The banner of every mode, character for character.
TEST(ModeTable, BannerTitles) {
    const char* const titles[] = {
        " ", "Easy E", "ChallengED", "Two Too Easy", "T Time", "Drying Up", "A Game", "Oh Boy",
        "StarT Time", "I On The Prize", "Nice and EAsy", "E Theme Game", "eNgaging assigNmeNt",
        "No Repeats", "Go Through It All", "Short Stuff", "Getting Long", "Super S",
        "Really Jolly Rally", "Hahahah", "This Bonus Fuss", "RRRRev It Up", "All A Agony", "4 Square",
        "worD", "Is -is- In It?", "sdrawkcaB", "unLimit the L", "Cross Your T's And Dot Your I's",
        "See All These C's", "Rain Storm", "Length Doesn't Matter", "All for You", "I Owe You",
        "Many M's", "Big Boys", "Utter Overachiever", "Wild Words", "Savory Start",
        "Fun Spawn Rain Game", "Short to Long and Repeat", "Full of Fury", "Starting Cycle",
        "Good Game", "Mind Your P's and Q's", "It's On", "Why Me?", "It's Raining Men!", "Bravo!",
        "V is for Verbs", "Some of Everything!", "Zen Mode", "Endless Mode"};
    static_assert(std::size(titles) == kEndlessMode + 1);
    for (int mode = 0; mode <= kEndlessMode; ++mode) EXPECT_EQ(mode_title(mode), titles[mode]) << mode;
}

}  // namespace
}  // namespace game
