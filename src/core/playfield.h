// The play field around the tiles: the flower (with the diagnostic mode), the
// flower pot, the water lines, the rain drops, the check button and area,
// and the floating text.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "runtime/instance.h"

namespace game {

// The four flower stages are these consecutive sprite numbers, first to last.
constexpr rt::SpriteId kFlowerFirstStage = 18;
constexpr rt::SpriteId kFlowerLastStage = 21;
// A diagnostic counter at or above this holds the diagnostic mode.
constexpr double kDebugModeAt = 1000;

// std::round, inline: it is a library call otherwise, and rain drops round
// every frame. Halves round away from zero; the sign of zero is kept.
inline double round_half_away(double v) {
    if (!(std::fabs(v) < 4503599627370496.0)) return v;  // 2^52: integral already, or inf / NaN
    const auto whole = static_cast<long long>(v);        // toward zero
    const double rest = v - static_cast<double>(whole);  // exact below 2^52
    const long long up = rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0;
    return std::copysign(static_cast<double>(whole + up), v);
}

// Fades and growth step by whole thousandths, exactly, so that they end in
// the update their step sizes promise (1 - 50 * 0.02 is 0, not just above).
inline double step_exact(double value, double delta) { return round_half_away((value + delta) * 1000) / 1000; }

struct Flower : rt::Instance {
    double debug = 0;               // diagnostic counter: +100 per press, -1 per frame
    rt::SpriteId index = rt::kNoSprite;  // the stage the flower was placed with
    double scored = 0;              // the score the diagnostic mode holds
    rt::SpriteId letters_sprite = rt::kNoSprite;  // the last picture it draws (Endless)

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_press(rt::World& w) override;
    void on_draw(rt::World& w) override;

private:
    void draw_overlay(rt::World& w) const;
};

// The body falling tiles strike; no behaviour of its own.
struct FlowerPot : rt::Instance {
    void on_create(rt::World& w) override;
};

// Water lines 1 to 3, created by the first three strikes. All three fade in
// from alpha 0 by 0.02 per frame.
struct WaterLine : rt::Instance {
    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
};

// A falling rain drop: fades slowly above y 1210, fast below, then goes.
// k / 1000 for k in 0..1000: the values step_exact gives in thousandths.
inline constexpr auto kThousandths = [] {
    std::array<double, 1001> t{};
    for (std::size_t n = 0; n < t.size(); ++n) t[n] = static_cast<double>(n) / 1000;
    return t;
}();

// A drop fades by whole thousandths of alpha: while alpha is one of
// kThousandths, the next is read from there too, which gives what
// step_exact would without a division per drop and frame. Any other alpha
// is stepped the long way.
struct RainDrop : rt::Instance {
    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
};

// Creates a rain drop at a random point above the pot (x drawn first, then y).
void create_rain_drop(rt::World& w, int depth);

// Manual check: a press asks for a word check; the button fades in again.
struct CheckButton : rt::Instance {
    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_press(rt::World& w) override;
};

// Automatic check: a release over the buckets asks for a word check.
struct CheckArea : rt::Instance {
    void on_create(rt::World& w) override;
    void on_release(rt::World& w) override;
};

// A text that rises and fades; nothing in the game creates it.
struct FloatText : rt::Instance {
    double timer = 120;
    std::string text = "test";

    void on_create(rt::World& w) override;
    void on_step(rt::World& w) override;
    void on_draw(rt::World& w) override;
};

}  // namespace game
