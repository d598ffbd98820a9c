// Two unfinished features that no room holds: the Endless sliders (a spawn
// slider that sets the global spawnfactor, a strike slider that does
// nothing) and the save-and-continue controls.
#pragma once
#include "runtime/instance.h"

namespace game {

// Slider bases: each makes its knob at its own position.
struct SpawnSlider : rt::Instance {
    void on_create(rt::World& w) override;
};
struct StrikeSlider : rt::Instance {
    void on_create(rt::World& w) override;
};

// The spawn knob follows the drag; its value becomes spawnfactor at the end.
struct SpawnKnob : rt::Instance {
    double spawn = 1;

    void on_create(rt::World& w) override;
    void on_dragging(rt::World& w) override;
    void on_drag_end(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

// The slider value while dragged at touch x; never strictly between -1 and 1.
double spawn_slider_value(double touch_x);
// What a knob value gives the global spawnfactor.
double spawnfactor_of(double spawn);

struct StrikeKnob : rt::Instance {
    void on_create(rt::World& w) override;
    void on_dragging(rt::World& w) override;
    void on_drag_end(rt::World& w) override;
};

struct WarnContinue : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
};

struct WarnPlay : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
};

struct SaveButton : rt::Instance {
    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;
};

struct ContinueButton : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
};

}  // namespace game
