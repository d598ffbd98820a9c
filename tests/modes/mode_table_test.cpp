// The table of modes: every mode has its step in the play script table, and
// every mode but the mixed challenge has a row of step rules.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/play_scripts.h"
#include "variants/variants.h"

namespace game {
namespace {

TEST(ModeTable, EveryModeHasItsStepAndAllButTheMixedChallengeARow) {
    register_play_scripts();
    for (int mode = 0; mode <= kEndlessMode; ++mode) {
        EXPECT_TRUE(has_play_script(step_script_of_mode(mode))) << mode;
        EXPECT_EQ(step_rules_for_mode(mode) != nullptr, mode != 50) << mode;
    }
    EXPECT_EQ(step_rules_for_mode(-1), nullptr);
    EXPECT_EQ(step_rules_for_mode(kEndlessMode + 1), nullptr);
    EXPECT_EQ(step_script_of_mode(kZenMode), 55);
    EXPECT_EQ(step_script_of_mode(kEndlessMode), 56);
}

}  // namespace
}  // namespace game
