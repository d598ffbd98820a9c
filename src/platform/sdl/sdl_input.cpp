#include "platform/sdl/sdl_input.h"

#include <algorithm>

namespace platform {

void SdlInput::add(rt::TouchEvent::Type type, double x, double y) {
    // Many motion events can arrive within one frame; the last one says it all.
    if (type == rt::TouchEvent::Type::move && !touch_.empty() &&
        touch_.back().type == rt::TouchEvent::Type::move) {
        touch_.back().raw_x = x;
        touch_.back().raw_y = y;
        return;
    }
    touch_.push_back(rt::TouchEvent{type, x, y});
}

void SdlInput::handle_event(const SDL_Event& e, const SdlWindow& window) {
    using Type = rt::TouchEvent::Type;
    // Positions are kept within the drawn view: outside it there is nothing
    // to touch, and the letterbox bars map to its edges.
    const rt::DeviceViewport vp = window.viewport();
    auto put = [&](Type type, double x, double y) {
        if (vp.w > 0 && vp.h > 0) {
            x = std::clamp(x, static_cast<double>(vp.x), static_cast<double>(vp.x + vp.w));
            y = std::clamp(y, static_cast<double>(vp.y), static_cast<double>(vp.y + vp.h));
        }
        this->add(type, x, y);
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            break;
        // Mouse events that SDL makes from touches are skipped: the finger
        // events already count them.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (down_ != Source::none) break;
            down_ = Source::mouse;
            put(Type::down, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || down_ != Source::mouse) break;
            put(Type::move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (down_ != Source::mouse) break;
            down_ = Source::none;
            put(Type::up, e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            int w = 0, h = 0;
            window.size(&w, &h);
            const double x = static_cast<double>(e.tfinger.x) * w;
            const double y = static_cast<double>(e.tfinger.y) * h;
            if (e.type == SDL_FINGERDOWN) {
                if (down_ != Source::none) break;  // one touch at a time
                down_ = Source::finger;
                finger_ = e.tfinger.fingerId;
                put(Type::down, x, y);
            } else if (down_ == Source::finger && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) down_ = Source::none;
                put(e.type == SDL_FINGERUP ? Type::up : Type::move, x, y);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE) space_held_ = e.type == SDL_KEYDOWN;
            break;
        default:
            break;
    }
}

rt::FrameInput SdlInput::take_frame() {
    rt::FrameInput input;
    input.touch.swap(touch_);
    input.space_held = space_held_;
    return input;
}

}  // namespace platform
