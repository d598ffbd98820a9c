/*
 * Turns the first touch into movement of the view, one axis at a time. scroll converts the raw
 * touch to view units, lets scroll_axis change a copy of each view start and then writes the
 * copies back. While the touch is held, the view moves by the travel since the last held frame;
 * after release, the momentum of that frame carries it on. Meeting a limit in either phase sets
 * bounce, and the ease-back runs at the end of the axis step. The same ScrollState must be passed
 * on every frame.
 */
#include "screens/scrolling.h"

#include <cmath>

namespace game {

namespace {

struct Axis {
    double position;  // the touch, view units
    double view;      // the view start
    double near_limit, far_limit;
};

void scroll_axis(ScrollState& s, int a, Axis& ax, bool pressed, bool held, double intensity) {
    double& v = ax.view;
    const double p = ax.position;
    if (held) {
        const double q = s.previous_position[a];
        // On the press frame the anchor equals p, so neither comparison with it below holds and
        // the jump from the old previous position moves nothing.
        if (pressed || s.direction_changed[a] == 1) {
            s.direction_changed[a] = 0;
            s.get_position[a] = p;
        }
        s.movement_direction[a] = p > q ? 1 : (p < q ? 2 : 0);
        // The last held step sets the glide speed: 30 units at intensity 3 give 10, and the glide
        // then moves 10, 9, 8 and so on. Intensity 0 means no glide.
        s.momentum[a] = intensity != 0 ? std::fabs(q - p) / intensity : 0;
        const double step = std::fabs(std::floor(q - p));
        if (p < s.get_position[a] && s.movement_direction[a] == 2) {
            // The limit is tested before the step is added, so one step can carry the view past
            // it; the bounce takes that overshoot back.
            if (v < ax.far_limit) {
                v += step;
            } else {
                s.bounce[a] = 1;
            }
        }
        if (p > s.get_position[a] && s.movement_direction[a] == 1) {
            if (v > ax.near_limit) {
                v -= step;
            } else {
                s.bounce[a] = 2;
            }
        }
        // Stopping counts as a change too: going from 1 or 2 to 0 makes the next held frame set a
        // new anchor, while starting from 0 does not.
        if (s.movement_direction[a] != s.previous_direction[a] && s.previous_direction[a] != 0) {
            s.direction_changed[a] = 1;
        }
        s.previous_direction[a] = s.movement_direction[a];
        s.previous_position[a] = p;
    } else if (s.momentum[a] > 0) {
        if (s.movement_direction[a] == 1) {
            if (v > ax.near_limit) {
                v -= s.momentum[a];
                s.momentum[a] -= 1;
            } else {
                s.bounce[a] = 2;
            }
        } else if (s.movement_direction[a] == 2) {
            if (v < ax.far_limit) {
                v += s.momentum[a];
                s.momentum[a] -= 1;
            } else {
                s.bounce[a] = 1;
            }
        }
    }
    if (s.bounce[a] == 1) {
        if (v > ax.far_limit) {
            // Each frame removes a fifth of the overshoot: 100 units become 80, then 64.
            v -= (v - ax.far_limit) / 5;
        } else {
            s.bounce[a] = 0;
        }
    }
    if (s.bounce[a] == 2) {
        if (v < ax.near_limit) {
            v += (ax.near_limit - v) / 5;
        } else {
            s.bounce[a] = 0;
        }
    }
}

}  // namespace

void enable_scrolling(ScrollState& state) { state = ScrollState{}; }

void scroll(rt::World& w, ScrollState& state, double left, double top, double right,
            double bottom, double intensity, double axes) {
    const rt::TouchState& t = w.touch();
    rt::View& view = w.view();
    // The touch in whole units of the view as the screen shows it (the
    // letterboxed window mapped onto the view, not moved with it), so that
    // the content stays under the finger at any window size.
    const rt::DeviceViewport& vp = w.device_viewport();
    const double touch_y = vp.h > 0 ? std::round((t.raw_y - vp.y) * view.h / vp.h) : t.raw_y;
    const double touch_x = vp.w > 0 ? std::round((t.raw_x - vp.x) * view.w / vp.w) : t.raw_x;
    // The view position is its start, so the far limit is the area's end less the view's size:
    // bottom 3000 with a view 1920 high gives 1080.
    Axis vertical{touch_y, view.y, top, bottom - view.h};
    Axis horizontal{touch_x, view.x, left, right - view.w};
    if (axes != 0) scroll_axis(state, kVerticalAxis, vertical, t.pressed, t.held, intensity);
    if (axes != 1) scroll_axis(state, kHorizontalAxis, horizontal, t.pressed, t.held, intensity);
    view.y = vertical.view;
    view.x = horizontal.view;
}

}  // namespace game
