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
    // The plain copy when nothing is mirrored: the software renderer's
    // mirroring path makes a scaled copy of the texture for every call.
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

}  // namespace platform
