#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : sprites_) {
        if (t) SDL_DestroyTexture(t);
    }
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

std::optional<std::string> SdlRenderer::open(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless_driver =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless_driver) {
        // Software all the way: no GPU renderer, not even behind the window surface.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateRenderer(window, -1, headless_driver ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer_) return std::string("cannot create a renderer: ") + SDL_GetError();
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                kViewWidth, kViewHeight);
    if (!target_) return std::string("cannot create the render target: ") + SDL_GetError();
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    return std::nullopt;
}

std::optional<std::string> SdlRenderer::load_assets(rt::World& world, const std::string& assets_dir) {
    const rt::SpriteRegistry& sprites = world.sprites();
    sprites_.assign(static_cast<std::size_t>(sprites.count()), nullptr);
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& info = *sprites.get(id);
        const std::string path = game::sprite_path(assets_dir, info.name);
        SDL_Texture* texture = IMG_LoadTexture(renderer_, path.c_str());
        if (!texture) return "sprite image " + path + ": " + IMG_GetError();
        sprites_[static_cast<std::size_t>(id)] = texture;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        if (static_cast<long long>(w) != static_cast<long long>(info.width) * info.frames || h != info.height)
            return "sprite image " + path + ": " + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels, sprites.txt says " + std::to_string(info.frames) + " frames of " +
                   std::to_string(info.width) + "x" + std::to_string(info.height);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return text_.load(world.fonts(), game::fonts_dir(assets_dir));
}

void SdlRenderer::draw_sprite(const rt::SpriteRegistry& sprites, const rt::SpriteCmd& cmd,
                              rt::Color color, const ViewTransform& view) {
    const rt::SpriteInfo* info = sprites.get(cmd.sprite);
    if (!info || cmd.sprite >= static_cast<rt::SpriteId>(sprites_.size())) return;
    SDL_Texture* texture = sprites_[static_cast<std::size_t>(cmd.sprite)];
    const int frames = std::max(info->frames, 1);
    const int frame = ((cmd.frame % frames) + frames) % frames;
    const SDL_Rect src{frame * info->width, 0, info->width, info->height};
    // Frame pixel p lands at x + (p - origin) * scale, so a negative scale
    // mirrors the sprite about its origin.
    draw_texture(renderer_, texture, &src, view, cmd.x - info->origin_x * cmd.xscale,
                 cmd.y - info->origin_y * cmd.yscale, cmd.x + (info->width - info->origin_x) * cmd.xscale,
                 cmd.y + (info->height - info->origin_y) * cmd.yscale, color, cmd.alpha);
}

void SdlRenderer::draw_sprite_text(rt::World& world, const rt::TextCmd& cmd, const ViewTransform& view) {
    const rt::SpriteFont* font = world.fonts().sprite_font(cmd.font);
    const rt::SpriteInfo* info = font ? world.sprites().get(font->glyphs) : nullptr;
    if (!info) return;
    for (const rt::GlyphQuad& g : world.fonts().layout(cmd, world.sprites())) {
        // The quad gives the frame's top-left; a sprite command wants its origin.
        const rt::SpriteCmd glyph{font->glyphs, g.frame, g.x + info->origin_x * g.xscale,
                                  g.y + info->origin_y * g.yscale, g.xscale, g.yscale, cmd.alpha};
        draw_sprite(world.sprites(), glyph, cmd.color, view);
    }
}

void SdlRenderer::draw_rect(const rt::RectCmd& cmd, const ViewTransform& view) {
    const double left = view.x(std::min(cmd.x1, cmd.x2)), right = view.x(std::max(cmd.x1, cmd.x2));
    const double top = view.y(std::min(cmd.y1, cmd.y2)), bottom = view.y(std::max(cmd.y1, cmd.y2));
    const SDL_FRect r{static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(right - left), static_cast<float>(bottom - top)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, to_byte(cmd.alpha));
    if (cmd.outline) {
        SDL_RenderDrawRectF(renderer_, &r);
    } else {
        SDL_RenderFillRectF(renderer_, &r);
    }
}

void SdlRenderer::draw(rt::World& world) {
    SDL_SetRenderTarget(renderer_, target_);
    const rt::Color bg = world.room_index() >= 0 ? world.room().background : rt::kBlack;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);

    const ViewTransform view = ViewTransform::of(world.view(), kViewWidth, kViewHeight);
    for (const rt::DrawCmd& cmd : world.draw_list().commands()) {
        if (const auto* s = std::get_if<rt::SpriteCmd>(&cmd)) {
            draw_sprite(world.sprites(), *s, rt::kWhite, view);
        } else if (const auto* t = std::get_if<rt::TextCmd>(&cmd)) {
            if (text_.is_ttf(t->font)) {
                text_.draw(renderer_, *t, view);
            } else {
                draw_sprite_text(world, *t, view);
            }
        } else if (const auto* r = std::get_if<rt::RectCmd>(&cmd)) {
            draw_rect(*r, view);
        }
    }
    text_.end_frame();
}

void SdlRenderer::present() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const rt::DeviceViewport v = letterbox(w, h);
    const SDL_FRect dst{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.w),
                        static_cast<float>(v.h)};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

namespace {

// An SDL_RWops that appends what is written to a string: the PNG is made in
// memory, so that writing the file can be checked to its last byte.
std::size_t append_write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 append_size(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }

Sint64 append_seek(SDL_RWops* rw, Sint64, int) { return append_size(rw); }

int append_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

std::optional<std::string> write_whole_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int write_errno = errno;
    const bool flushed = std::fflush(f) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && flushed && closed) return std::nullopt;
    return std::string(std::strerror(!written ? write_errno : !flushed ? flush_errno : errno));
}

}  // namespace

std::optional<std::string> SdlRenderer::save_png(const std::string& path) {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kViewWidth, kViewHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return std::string("screenshot ") + path + ": " + SDL_GetError();
    std::string png;
    std::optional<std::string> error;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = std::string("screenshot ") + path + ": " + SDL_GetError();
    } else {
        rw->write = append_write;
        rw->size = append_size;
        rw->seek = append_seek;
        rw->close = append_close;
        rw->hidden.unknown.data1 = &png;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0 ||
            IMG_SavePNG_RW(shot, rw, 1) != 0 || png.empty())
            error = std::string("screenshot ") + path + ": " + SDL_GetError();
    }
    SDL_FreeSurface(shot);
    if (!error) {
        if (auto why = write_whole_file(path, png)) error = "screenshot " + path + ": cannot write it (" + *why + ")";
    }
    return error;
}

}  // namespace platform
