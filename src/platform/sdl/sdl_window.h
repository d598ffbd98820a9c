// The game's window: resizable, portrait, the 1080x1920 view letterboxed
// into it. Device units are window pixels.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>

#include "runtime/input.h"

namespace platform {

constexpr int kViewWidth = 1080;
constexpr int kViewHeight = 1920;
// The window opens at half the view's size.
constexpr int kFirstWindowWidth = kViewWidth / 2;
constexpr int kFirstWindowHeight = kViewHeight / 2;
// No side of the window grows past this: an 8K display's, in either
// orientation, with a framebuffer of at most 256 MB.
constexpr int kMostWindowSide = 8192;

// The largest 9:16 rectangle centred in a w x h area.
rt::DeviceViewport letterbox(int w, int h);

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    std::optional<std::string> open(const char* title, int width, int height);
    SDL_Window* get() const { return window_; }

    // Follows minimise, hide and restore.
    void handle_event(const SDL_Event& e);
    bool minimised() const { return minimised_; }

    // Where the view is shown, in window pixels.
    rt::DeviceViewport viewport() const;
    // Size in window pixels (what finger positions are relative to).
    void size(int* w, int* h) const { SDL_GetWindowSize(window_, w, h); }

private:
    SDL_Window* window_ = nullptr;
    bool minimised_ = false;
};

}  // namespace platform
