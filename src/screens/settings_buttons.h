// The settings room's column builder and the buttons shared by the settings
// screen, the pause menu and the game-over screen: MENU, RESET, EXIT, PLAY.
#pragma once
#include "runtime/instance.h"

namespace game {

// Creates the settings column around its own position.
struct SettingScreen : rt::Instance {
    void on_create(rt::World& w) override;
};

// A sprite with its label centred on it.
struct Button : rt::Instance {
    void on_create(rt::World& w) override;
    void on_draw(rt::World& w) override;

protected:
    virtual const char* label() const = 0;
};

struct MenuButton : Button {
    void on_release(rt::World& w) override;

protected:
    const char* label() const override { return "MENU"; }
};

struct ResetButton : Button {
    void on_press(rt::World& w) override;

protected:
    const char* label() const override { return "RESET"; }
};

// A first press arms it for 180 frames; a press while armed ends the game.
struct ExitButton : Button {
    static constexpr double kArmedFrames = 180;
    double check = kArmedFrames;  // frames since the arming press

    void on_step(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;
    bool armed() const { return check < kArmedFrames; }

protected:
    const char* label() const override { return "EXIT"; }
};

struct SettingPlayButton : Button {
    double first = 1;    // `first` of settings, read on creation
    double adscore = 0;  // `total` of ads, read on creation

    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;

protected:
    const char* label() const override { return "PLAY"; }
};

}  // namespace game
