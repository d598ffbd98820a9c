// Mode 50: at the first step and whenever the score has changed since the
// last draw, one of 41 challenges is drawn with equal chance; its title
// becomes the banner and its step does the frame's whole work. The global
// mode stays 50, so records go under key 50.
#include <array>

#include "core/globals.h"
#include "core/play_scripts.h"
#include "variants/variants.h"

namespace game {

namespace {

// The letter, ending, beginning, length and inner-string challenges, backward
// reading and flat points: every challenge that keeps no state of its own.
constexpr std::array<int, 41> kPool = {1,  2,  3,  4,  6,  7,  8,  9,  11, 12, 15, 16, 17, 18,
                                       19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 34,
                                       35, 36, 37, 38, 39, 41, 43, 44, 45, 46, 47, 48, 49};

}  // namespace

std::span<const int> mixed_challenge_pool() { return kPool; }

void run_mixed_challenge(PlayController& pc, rt::World& w) {
    const double score = game_of(w).score;
    if (score != pc.modevar50) {
        pc.modevar50 = score;
        const auto drawn = w.random().irandom_range(0, static_cast<std::int64_t>(kPool.size()) - 1);
        pc.modevar51 = kPool[static_cast<std::size_t>(drawn)];
        pc.text = mode_title(pc.modevar51);
    }
    run_play_script(step_script_of_mode(pc.modevar51), pc, w);
}

}  // namespace game
