// The settings toggles CHECK, MUSIC and SFX: each shows its setting as its
// frame (0 or 1) and flips it, in the save file, on a release over it.
#pragma once
#include <string>

#include "runtime/instance.h"

namespace game {

struct Toggle : rt::Instance {
    void on_draw(rt::World& w) override;

protected:
    // Sprite, frame = the setting read with `default_value`, and the opacity
    // by room (the check and music toggles hide their sprites in the play room).
    void set_up(rt::World& w, const char* key, double default_value, bool hidden_in_play);
    virtual const char* label() const = 0;
    virtual const char* value_text() const = 0;
};

struct CheckToggle : Toggle {
    double fade = -1;  // frames left of the explanation line

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_release(rt::World& w) override;
    void on_draw(rt::World& w) override;

protected:
    const char* label() const override { return "CHECK:"; }
    const char* value_text() const override { return frame == 1 ? " AUTO" : " MANUAL"; }
};

struct MusicToggle : Toggle {
    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;

protected:
    const char* label() const override { return "MUSIC:"; }
    const char* value_text() const override { return frame == 1 ? " ON" : " OFF"; }
};

struct SfxToggle : Toggle {
    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;

protected:
    const char* label() const override { return "SFX:"; }
    const char* value_text() const override { return frame == 1 ? " ON" : " OFF"; }
};

// The loop a toggle switched on starts when there is nothing to resume: level
// 0 in the settings room, else the level of the strike count the pause button
// copied; nothing above 3 strikes. Empty when none.
std::string music_loop_to_start(rt::World& w);
std::string rain_loop_to_start(rt::World& w);

}  // namespace game
