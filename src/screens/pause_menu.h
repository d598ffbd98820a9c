// The pause button of a play field and the pause menu it lays over the game:
// a press stops everything else and builds the menu; a second press removes
// it, wakes everything and settles the check control anew.
#pragma once
#include "runtime/instance.h"

namespace game {

struct PauseButton : rt::Instance {
    double pause = 0;   // 1 while paused; the frame follows it
    double strike = 0;  // the play controller's strikes, copied at each pause

    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;

private:
    void pause_game(rt::World& w);
    void resume_game(rt::World& w);
};

// The backdrop behind the menu: fades in by 0.2 per frame.
struct PauseBackdrop : rt::Instance {
    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
};

}  // namespace game
