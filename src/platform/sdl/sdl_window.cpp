/*
 * Opens the game's window, keeps its minimised state current from SDL's events, and works out
 * where the view sits in it. The viewport is computed from the window's size at each call, so a
 * resize needs no handling here.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace platform {

rt::DeviceViewport letterbox(int w, int h) {
    // The tighter side sets the scale: a 1080x1080 window gives min(1, 0.5625), so the view is
    // 607.5 wide with bars of 236.25 at left and right.
    const double scale = std::min(static_cast<double>(w) / kViewWidth,
                                  static_cast<double>(h) / kViewHeight);
    rt::DeviceViewport v;
    v.w = kViewWidth * scale;
    v.h = kViewHeight * scale;
    v.x = (w - v.w) / 2;
    v.y = (h - v.h) / 2;
    return v;
}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

std::optional<std::string> SdlWindow::open(const char* title, int width, int height) {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    SDL_SetWindowMinimumSize(window_, kViewWidth / 8, kViewHeight / 8);
    SDL_SetWindowMaximumSize(window_, kMostWindowSide, kMostWindowSide);
    // Later changes come from events; this sets the state the window starts in.
    minimised_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    return std::nullopt;
}

void SdlWindow::handle_event(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        // A hidden window counts as minimised too.
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            break;
    }
}

rt::DeviceViewport SdlWindow::viewport() const {
    int w = 0, h = 0;
    size(&w, &h);
    return letterbox(w, h);
}

}  // namespace platform
