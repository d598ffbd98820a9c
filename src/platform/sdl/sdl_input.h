// SDL events to the runtime's frame input: the mouse's left button or one
// finger is the single touch, in window pixels; the space key's held state;
// closing the window asks to quit.
#pragma once
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "runtime/input.h"

namespace platform {

class SdlInput {
public:
    void handle_event(const SDL_Event& e, const SdlWindow& window);
    // What happened since the last frame; the touch events go to one frame only.
    rt::FrameInput take_frame();
    bool quit_requested() const { return quit_; }

private:
    enum class Source { none, mouse, finger };
    void add(rt::TouchEvent::Type type, double x, double y);

    std::vector<rt::TouchEvent> touch_;
    Source down_ = Source::none;
    SDL_FingerID finger_ = 0;
    bool space_held_ = false;
    bool quit_ = false;
};

}  // namespace platform
