// The game-over screen obj_lose_screen: created once per game by the mode
// step's game-over block. It counts the final score into the running points
// counter, removes every tile, fades in over 100 frames, then shows the
// scores and its RESET, MENU and EXIT buttons.
#pragma once
#include "runtime/instance.h"

namespace game {

struct LoseScreen : rt::Instance {
    static constexpr int kFadeFrames = 100;
    double high_score = 0;  // the best score shown, fixed at creation
    int fade_steps = 0;     // fade steps taken; complete at kFadeFrames

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
    bool faded_in() const { return fade_steps >= kFadeFrames; }
};

}  // namespace game
