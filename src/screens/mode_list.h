// The mode list rm_mode: its controller builds a panel and the Normal, Zen
// and Endless cards; a press on a card starts its mode, a press on the
// controller goes back to the title.
#pragma once
#include "core/globals.h"
#include "runtime/instance.h"

namespace game {

struct ModeMaster : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

// The panel behind the cards: its sprite only.
struct ModePanel : rt::Instance {
    void on_create(rt::World& w) override;
};

// A card draws only its texts; its sprite is its press area.
struct ModeCard : rt::Instance {
    void on_create(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;

protected:
    virtual int mode_to_set() const = 0;  // -1: leave the global mode as it is
    virtual const char* title() const = 0;
    virtual const char* description() const = 0;
};

struct NormalModeCard : ModeCard {
protected:
    int mode_to_set() const override { return -1; }
    const char* title() const override { return "Normal Mode:"; }
    const char* description() const override {
        return "Standard  game  play - \nPoints  will  count  towards  your  Total  Score.";
    }
};

struct ZenModeCard : ModeCard {
protected:
    int mode_to_set() const override { return kZenMode; }
    const char* title() const override { return "Zen Mode:"; }
    const char* description() const override {
        return "Easier,  relaxed  game  play - Points  will  not  count  towards  your  Total  Score.";
    }
};

struct EndlessModeCard : ModeCard {
protected:
    int mode_to_set() const override { return kEndlessMode; }
    const char* title() const override { return "Endless Mode"; }
    const char* description() const override {
        return "No strikes, just keep playing! - Points  will  not  count  towards  your  Total  Score.";
    }
};

}  // namespace game
