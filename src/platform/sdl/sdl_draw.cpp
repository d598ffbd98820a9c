#include "platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>

namespace platform {

ViewTransform ViewTransform::of(const rt::View& view, double area_x, double area_y, double area_w,
                                double area_h) {
    ViewTransform t;
    t.left = view.x;
    t.top = view.y;
    t.sx = view.w > 0 ? area_w / view.w : 1;
    t.sy = view.h > 0 ? area_h / view.h : 1;
    t.area_x = area_x;
    t.area_y = area_y;
    return t;
}

Uint8 to_byte(double unit) {
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                  const ViewTransform& view, double x1, double y1, double x2, double y2,
                  rt::Color color, double alpha) {
    const Uint8 opacity = to_byte(alpha);
    if (opacity == 0) return;  // blending at zero opacity leaves every pixel as it was
    const double left = view.x(x1), right = view.x(x2);
    const double top = view.y(y1), bottom = view.y(y2);
    const SDL_FRect dst{static_cast<float>(std::min(left, right)),
                        static_cast<float>(std::min(top, bottom)),
                        static_cast<float>(std::abs(right - left)),
                        static_cast<float>(std::abs(bottom - top))};
    int flip = SDL_FLIP_NONE;
    if (right < left) flip |= SDL_FLIP_HORIZONTAL;
    if (bottom < top) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, opacity);
    // Drawn within half a pixel of the source's own size (a sprite shrunk to
    // the window's scale, at its natural size), it is copied pixel for pixel
    // at the position the renderer would truncate to: a scaled copy would
    // cost more and look no better.
    int src_w = 0, src_h = 0;
    if (src) {
        src_w = src->w;
        src_h = src->h;
    } else {
        SDL_QueryTexture(texture, nullptr, nullptr, &src_w, &src_h);
    }
    if (std::abs(dst.w - static_cast<float>(src_w)) < 0.5f && std::abs(dst.h - static_cast<float>(src_h)) < 0.5f) {
        const SDL_Rect exact{static_cast<int>(dst.x), static_cast<int>(dst.y), src_w, src_h};
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer, texture, src, &exact);
        } else {
            SDL_RenderCopyEx(renderer, texture, src, &exact, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // The plain copy when nothing is mirrored: the software renderer's
    // mirroring path makes a scaled copy of the texture for every call.
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace platform
