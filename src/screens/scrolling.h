// Touch scrolling of the camera view: the content follows the finger, glides
// on after release and eases back at either end. The caller holds the state;
// entry 0 of each pair is the vertical axis, entry 1 the horizontal one.
#pragma once
#include <array>

#include "runtime/world.h"

namespace game {

struct ScrollState {
    std::array<double, 2> previous_position{};  // touch, view units, last held frame
    std::array<double, 2> get_position{};       // the anchor
    std::array<double, 2> movement_direction{}; // 1 grew, 2 shrank, 0 still
    std::array<double, 2> previous_direction{};
    std::array<double, 2> direction_changed{};  // 1: the next held frame sets the anchor
    std::array<double, 2> momentum{};           // glide speed
    std::array<double, 2> bounce{};             // 1 easing back to the far limit, 2 to the near
};

constexpr int kVerticalAxis = 0;
constexpr int kHorizontalAxis = 1;

// Sets every entry of the state to 0.
void enable_scrolling(ScrollState& state);

// One frame of scrolling. `axes`: 0 horizontal only, 1 vertical only, other
// values both (vertical first). Reads the first touch and moves the view.
void scroll(rt::World& w, ScrollState& state, double left, double top, double right,
            double bottom, double intensity, double axes);

}  // namespace game
