// Every mode's seeded game, played by the replay digest's player, against the
// lines kept in replay_digest.golden: a change that alters play changes a
// line here, and must change the file in the same commit, saying why.
// Two games in two threads at once each play their own game bit for bit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/mode_facts.h"
#include "support/replay_digest.h"

namespace {

std::vector<std::string> golden_lines() {
    std::ifstream in(std::string(GAME_TESTS_DIR) + "/e2e/replay_digest.golden");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ReplayDigest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayDigest, PlaysAsTheGoldenFileSays) {
    const std::vector<std::string> golden = golden_lines();
    ASSERT_EQ(golden.size(), static_cast<std::size_t>(game::kModeCount))
        << "replay_digest.golden: one line per mode (build/replay_digest prints them)";
    const int mode = GetParam();
    EXPECT_EQ(test_support::replay_digest_line(mode), golden[static_cast<std::size_t>(mode)]);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ReplayDigest, ::testing::Range(0, game::kModeCount));

// Two worlds stepped at the same time share nothing: each thread's game is
// the game the same seed plays alone (a stateful mode, a reversed one and
// the mixed challenge among them).
TEST(ReplayDigestThreads, TwoWorldsAtOncePlayTheirOwnGames) {
    const std::vector<std::string> golden = golden_lines();
    ASSERT_EQ(golden.size(), static_cast<std::size_t>(game::kModeCount));
    const int modes[][2] = {{13, 26}, {50, 0}, {14, 5}};
    for (const auto& pair : modes) {
        std::string lines[2];
        std::thread other([&] { lines[1] = test_support::replay_digest_line(pair[1]); });
        lines[0] = test_support::replay_digest_line(pair[0]);
        other.join();
        for (int n = 0; n < 2; ++n) EXPECT_EQ(lines[n], golden[static_cast<std::size_t>(pair[n])]);
    }
}

}  // namespace
