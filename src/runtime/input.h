// One touch point (mouse or finger) and the space key, as the platform reports
// them for one frame, and the touch state the game queries.
#pragma once
#include <string>
#include <vector>

namespace rt {

struct TouchEvent {
    enum class Type { down, move, up };
    Type type = Type::move;
    double raw_x = 0, raw_y = 0;  // device units (window pixels)
};

// Everything the platform (or a script) says about one frame.
struct FrameInput {
    std::vector<TouchEvent> touch;  // in the order they happened
    bool space_held = false;
};

// Where the room view is shown on the device, in device units. Raw touch
// positions are mapped through it and the camera view into room units.
struct DeviceViewport {
    double x = 0, y = 0, w = 1080, h = 1920;
};

// The touch as the game sees it during a frame.
struct TouchState {
    bool held = false;      // down now
    bool pressed = false;   // went down during this frame
    bool released = false;  // went up during this frame
    double x = 0, y = 0;          // room units, through the camera view
    double raw_x = 0, raw_y = 0;  // device units
};

}  // namespace rt
