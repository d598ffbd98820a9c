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
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/world.h"

namespace rt {

class InputScript {
public:
    InputScript() = default;
    InputScript(const InputScript& other);
    InputScript(InputScript&& other) noexcept;
    InputScript& operator=(const InputScript& other);
    InputScript& operator=(InputScript&& other) noexcept;
    ~InputScript() = default;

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
    // Searches the script: replays read it through a Cursor instead.
    FrameInput at(long frame, const DeviceViewport& vp) const;
    // Whether the space key is held after `frame`'s events; nothing when the
    // script says nothing about it up to that frame.
    std::optional<bool> space_state(long frame) const;
    long last_frame() const;
    std::string to_text() const;

    // Reads a script frame after frame, as `at` would, without searching it:
    // it keeps its place and the space key's state. Reading the next frame of
    // the same, unchanged script only steps forward; another frame, another
    // script or a script changed since seeks again.
    class Cursor {
    public:
        // Fills `out` (its buffers are reused) with the input of `frame`.
        void read(const InputScript& script, long frame, const DeviceViewport& vp, FrameInput& out);
        // The space key after the frame last read, as space_state gives it.
        std::optional<bool> space() const { return space_; }

    private:
        void seek(const InputScript& script, long frame);

        std::uint64_t revision_ = 0;  // of the script the place belongs to; 0: none
        long next_frame_ = 0;
        std::size_t next_ = 0;  // the first event at or after next_frame_
        std::optional<bool> space_;
    };

private:
    // One event, a touch in screen units or the space key. A script is one
    // array of them by frame, in the order written within a frame: a few
    // times the size of its text, however it is written.
    struct Event {
        enum class Kind : unsigned char { down, move, up, space_down, space_up };
        long frame = 0;
        double x = 0, y = 0;
        Kind kind = Kind::move;
    };
    InputScript& add(const Event& event);
    static std::optional<TouchEvent> touch_of(const Event& e, const DeviceViewport& vp);
    // The first event at or after `frame`.
    std::size_t first_at(long frame) const;

    std::vector<Event> events_;
    // Names this object in this state: new for every script made and every
    // change, never reused, so a cursor can tell whether its place still holds.
    std::uint64_t revision_ = new_revision();
    static std::uint64_t new_revision();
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
    InputScript::Cursor cursor_;
    FrameInput input_;  // reused from frame to frame
};

}  // namespace rt
