/*
 * Turns pictures, rectangles and clip areas into SDL renderer calls when the output has a
 * renderer, and otherwise into canvas operations appended to a list. On the canvas path nothing is
 * painted here: a queued operation points at the picture or at a scaled copy of it, so both must
 * stay in place until the list has been drawn. draw_picture maps room coordinates through the view
 * itself, while the rectangle and clip functions take output pixels. The scaled copies are aged by
 * end_frame, which therefore belongs after the frame's list is drawn.
 */
#include "platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

// The scale is area size over view size: a view 1080 wide in an area 540 wide gives sx 0.5, so a
// point 200 units right of view.x lands 100 pixels right of area_x. An empty view gets scale 1
// instead of a division by zero.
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
    // Clamped before rounding, so the cast cannot wrap. 0.5 gives 127.5 and rounds to 128; an
    // alpha below about 0.002 becomes 0, which the drawing functions treat as invisible.
    return static_cast<Uint8>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

// The source is left with no texture and width 0, so its destructor destroys nothing and it tests
// false.
Picture::Picture(Picture&& other) noexcept
    : texture(std::exchange(other.texture, nullptr)),
      image(std::move(other.image)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this check a self-move would destroy the very texture it is about to keep.
    if (this != &other) {
        if (texture) SDL_DestroyTexture(texture);
        texture = std::exchange(other.texture, nullptr);
        image = std::move(other.image);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
    }
    return *this;
}

Picture::~Picture() {
    if (texture) SDL_DestroyTexture(texture);
}

std::optional<Picture> make_picture(SDL_Renderer* renderer, int width, int height, std::vector<std::uint32_t> pixels,
                                    std::string* error) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    if (!renderer) {
        // This path reports no failure and leaves `error` untouched; the texture path writes
        // through it, so there it must not be null.
        picture.image = rt::PixelImage::premultiplied(width, height, std::move(pixels));
        return picture;
    }
    // The surface borrows the pixel buffer rather than copying it, so `pixels` has to outlive it.
    // The texture gets its own copy, after which both can go.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    picture.texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (!picture.texture) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    return picture;
}

const rt::PixelImage* ScaledPictures::get(const rt::PixelImage& image, const rt::PixelRect& src, int w, int h) {
    // The target size and the source rectangle are part of the key, but mirroring, tint and alpha
    // are not: they are applied while copying, so one scaled copy serves them all.
    const Key key{image.serial, src.x, src.y, src.w, src.h, w, h};
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    e.used = true;
    // The first request only records the key, and the caller scales while drawing. The next
    // request for the same key makes the copy, even when it comes within the same frame.
    if (added) {
        ++unmade_;
        return nullptr;
    }
    if (!e.made) {
        e.scaled = rt::Canvas::scaled(image, src, w, h);
        e.made = true;
        --unmade_;
    }
    // Map entries do not move when others are added, so this pointer holds until end_frame erases
    // the entry.
    return &e.scaled;
}

void ScaledPictures::end_frame() {
    // A size asked for in one frame only survives that frame's call with `used` reset, then is
    // erased by the next call. If it was still unmade, the count must drop with it, or all_made
    // would stay false for good.
    std::erase_if(entries_, [&](const auto& kv) {
        if (kv.second.used) return false;
        if (!kv.second.made) --unmade_;
        return true;
    });
    for (auto& [key, e] : entries_) e.used = false;
}

namespace {

void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                  const SDL_Rect* exact, int flip, rt::Color color, Uint8 opacity) {
    // Colour and alpha modulation stay on the texture between draws, so they are set for each one;
    // otherwise a tint from the last draw would carry over.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, opacity);
    const auto flips = static_cast<SDL_RendererFlip>(flip);
    // The plain copy when nothing is mirrored: the software renderer's
    // mirroring path makes a scaled copy of the texture for every call.
    if (exact) {
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer, texture, src, exact);
        } else {
            SDL_RenderCopyEx(renderer, texture, src, exact, 0, nullptr, flips);
        }
    } else if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, src, &dst);
    } else {
        SDL_RenderCopyExF(renderer, texture, src, &dst, 0, nullptr, flips);
    }
}

}  // namespace

void draw_picture(const DrawOutput& out, const Picture& picture, const SDL_Rect* src, const ViewTransform& view,
                  double x1, double y1, double x2, double y2, rt::Color color, double alpha) {
    const Uint8 opacity = to_byte(alpha);
    if (opacity == 0 || !picture) return;  // blending at zero opacity leaves every pixel as it was
    // The edges may come in either order: x1 mapped to 100 and x2 to 40 gives a destination at 40,
    // 60 wide, with the horizontal flip set.
    const double left = view.x(x1), right = view.x(x2);
    const double top = view.y(y1), bottom = view.y(y2);
    const SDL_FRect dst{static_cast<float>(std::min(left, right)),
                        static_cast<float>(std::min(top, bottom)),
                        static_cast<float>(std::abs(right - left)),
                        static_cast<float>(std::abs(bottom - top))};
    int flip = SDL_FLIP_NONE;
    if (right < left) flip |= SDL_FLIP_HORIZONTAL;
    if (bottom < top) flip |= SDL_FLIP_VERTICAL;
    const SDL_Rect whole{0, 0, picture.width, picture.height};
    const SDL_Rect& from = src ? *src : whole;
    // Drawn within half a pixel of the source's own size (a sprite shrunk to
    // the window's scale, at its natural size), it is copied pixel for pixel
    // at the position the renderer truncates to: a scaled copy would cost
    // more and look no better. Otherwise the area truncated as SDL's
    // software renderer does.
    const bool natural = std::abs(dst.w - static_cast<float>(from.w)) < 0.5f &&
                         std::abs(dst.h - static_cast<float>(from.h)) < 0.5f;
    const SDL_Rect exact{static_cast<int>(dst.x), static_cast<int>(dst.y), from.w, from.h};
    if (out.renderer) {
        draw_texture(out.renderer, picture.texture, src, dst, natural ? &exact : nullptr, flip, color, opacity);
        return;
    }
    rt::ImageLook look;
    look.mirror_x = (flip & SDL_FLIP_HORIZONTAL) != 0;
    look.mirror_y = (flip & SDL_FLIP_VERTICAL) != 0;
    look.tint = color;
    look.alpha = opacity;
    rt::CanvasOp op;
    op.kind = rt::CanvasOp::Kind::copy;
    op.image = &picture.image;
    op.src = {from.x, from.y, from.w, from.h};
    op.look = look;
    if (natural) {
        op.dst = {exact.x, exact.y, from.w, from.h};
    } else {
        // Position and size are truncated separately, so a target 0.8 pixels wide becomes 0 and is
        // dropped on the next line.
        op.dst = {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        if (op.dst.w <= 0 || op.dst.h <= 0) return;
        // A cached copy already holds just the `src` part at the target size, so it is read from
        // 0,0. With no cache, or no copy yet, the scaling is left to the canvas.
        if (const rt::PixelImage* done = out.scaled ? out.scaled->get(picture.image, op.src, op.dst.w, op.dst.h) : nullptr) {
            op.image = done;
            op.src = {0, 0, op.dst.w, op.dst.h};
        } else {
            op.kind = rt::CanvasOp::Kind::copy_scaled;
        }
    }
    out.ops->push_back(op);
}

void draw_rect(const DrawOutput& out, double left, double top, double right, double bottom, rt::Color color,
               double alpha, bool outline) {
    const Uint8 opacity = to_byte(alpha);
    if (opacity == 0) return;  // nothing to see: blending it would change no pixel
    const SDL_FRect r{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                      static_cast<float>(bottom - top)};
    if (out.renderer) {
        SDL_SetRenderDrawBlendMode(out.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(out.renderer, color.r, color.g, color.b, opacity);
        if (outline) {
            SDL_RenderDrawRectF(out.renderer, &r);
        } else {
            SDL_RenderFillRectF(out.renderer, &r);
        }
        return;
    }
    // Truncated to whole pixels as SDL's software renderer does.
    const rt::PixelRect p{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    if (p.w <= 0 || p.h <= 0) return;
    auto blend = [&](rt::PixelRect area) {
        rt::CanvasOp op;
        op.kind = rt::CanvasOp::Kind::blend;
        op.dst = area;
        op.color = color;
        op.alpha = opacity;
        out.ops->push_back(op);
    };
    if (!outline) return blend(p);
    // One pixel wide; the corners once.
    blend({p.x, p.y, p.w, 1});
    // A pixel blended twice would come out denser at partial alpha, so no two strips overlap. A
    // 5x4 outline is two rows of 5 and two sides of 2; one that is 1 pixel high or wide skips the
    // strip that would repeat.
    if (p.h > 1) blend({p.x, p.y + p.h - 1, p.w, 1});
    if (p.h > 2) {
        blend({p.x, p.y + 1, 1, p.h - 2});
        if (p.w > 1) blend({p.x + p.w - 1, p.y + 1, 1, p.h - 2});
    }
}

void fill_rect(const DrawOutput& out, const SDL_Rect& r, rt::Color color) {
    if (out.renderer) {
        // The blend mode belongs to the renderer and draw_rect leaves it on BLEND, so it is set
        // again here.
        SDL_SetRenderDrawBlendMode(out.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(out.renderer, color.r, color.g, color.b, 255);
        SDL_RenderFillRect(out.renderer, &r);
    } else {
        rt::CanvasOp op;
        op.kind = rt::CanvasOp::Kind::fill;
        op.dst = {r.x, r.y, r.w, r.h};
        op.color = color;
        out.ops->push_back(op);
    }
}

void set_clip(const DrawOutput& out, const SDL_Rect* clip) {
    if (out.renderer) {
        SDL_RenderSetClipRect(out.renderer, clip);
    } else {
        rt::CanvasOp op;
        op.kind = rt::CanvasOp::Kind::clip;
        // The list has no null clip, so a rectangle far larger than a window stands for none; 1 <<
        // 30 still fits an int.
        op.dst = clip ? rt::PixelRect{clip->x, clip->y, clip->w, clip->h} : rt::PixelRect{0, 0, 1 << 30, 1 << 30};
        out.ops->push_back(op);
    }
}

}  // namespace platform
