// Prints one line per mode: a seeded game played for a few thousand frames
// by a player that spells words the mode takes, summed up as the frame, the
// score, a hash of every instance's state and a hash of the save file. Two
// builds that print the same lines play the same games bit for bit: run it
// before and after a change to the frame path and compare (diff) the
// outputs. The lines of the default frames are kept in
// tests/e2e/replay_digest.golden, which a test compares on every run.
//   replay_digest [frames]
#include <cstdio>
#include <cstdlib>

#include "core/mode_facts.h"
#include "support/replay_digest.h"

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::atol(argv[1]) : test_support::kDigestFrames;
    for (int mode = 0; mode < game::kModeCount; ++mode)
        std::printf("%s\n", test_support::replay_digest_line(mode, frames).c_str());
}
