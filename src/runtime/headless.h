// Scripted input and the headless driver: the base of every end-to-end test
// and of input replays (same seed + same script = same game).
//
// Script format, one event per line, '#' starts a comment:
//   <frame> down <x> <y>     touch goes down
//   <frame> move <x> <y>     touch moves
//   <frame> up <x> <y>       touch goes up
//   <frame> space down|up    space key pressed / released (held in between)
// Frames count from 1 (the first frame after start). x and y are screen
// units of the 1080x1920 portrait view; several events of one frame happen
// in the order written.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "runtime/world.h"

namespace rt {

class InputScript {
public:
    // Parses a script; on error returns nothing and sets `error` to a
    // one-line message naming the line.
    static std::optional<InputScript> parse(const std::string& text, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    InputScript& down(long frame, double x, double y);
    InputScript& move(long frame, double x, double y);
    InputScript& up(long frame, double x, double y);
    InputScript& space(long frame, bool held);
    // A whole drag: down at `frame`, moves spread over `frames` frames, up at the end.
    InputScript& drag(long frame, double x1, double y1, double x2, double y2, int frames);

    // The input of one frame; screen units are mapped to device units through `vp`.
    // The space key is held from a "space down" until the next "space up".
    FrameInput at(long frame, const DeviceViewport& vp) const;
    // Whether the space key is held after `frame`'s events; nothing when the
    // script says nothing about it up to that frame.
    std::optional<bool> space_state(long frame) const;
    long last_frame() const;
    std::string to_text() const;

private:
    struct Events {
        std::vector<TouchEvent> touch;  // in screen units
        std::optional<bool> space;
    };
    std::map<long, Events> frames_;
};

// Runs a World without any window, sound device or real clock: the clock is
// frame * 1000 / 60 ms, and the random generator is deterministic.
class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world) : world_(world) { world.random().set_deterministic(true); }
    // Runs `frames` frames (or until the game ends) with the script's input.
    // Script frames are world frames: frame() + 1 is the next to run. The
    // space key stays as the last script that spoke of it left it.
    void run(long frames, const InputScript& script = {});
    void run_frame(const InputScript& script = {});

private:
    World& world_;
    bool space_held_ = false;
};

}  // namespace rt
