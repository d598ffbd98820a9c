/*
 * Draws the world's draw list into the window or a PNG, through SDL's renderer or through the
 * game's canvas. open settles which: from then on a null renderer_ means the canvas. load_fonts
 * sizes the sprite table, which must happen before decoded images are turned into pictures in it.
 * Each frame is a draw followed by a present; on the canvas path draw leaves the areas to show in
 * changed_, and drawn_ remembers the last frame so that unchanged scenes cost neither drawing nor
 * showing.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/excerpt.h"

namespace platform {

// Rows of a band of the canvas drawn whole before the next: 32 rows of a
// 540-pixel window are 68 KB, which stay in a core's cache.
constexpr int kBandRows = 32;

SdlRenderer::~SdlRenderer() {
    sprites_.clear();  // textures go before their renderer
    text_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

// Returns nothing on success and the error text otherwise.
std::optional<std::string> SdlRenderer::open(SDL_Window* window, const std::string& choice_option) {
    const std::string choice = renderer_choice(choice_option);
    if (choice != "auto" && choice != "software" && choice != "accelerated")
        return "TOMBLEWUSK_RENDERER must be auto, software or accelerated, not " + rt::excerpt(choice);
    // SDL reads this hint when a texture is created, so it is set before any picture can be made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    RendererPick pick = pick_renderer(window, choice);
    renderer_ = pick.renderer;
    why_ = pick.why;
    const bool software = pick.software;
    window_ = window;
    if (software) {
        // The game's canvas straight into the window's framebuffer, with no
        // GPU texture behind the window surface either.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // Must be set before the first SDL_GetWindowSurface call, which is where SDL decides how
        // to back the framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window)) return std::string("cannot draw into the window: ") + SDL_GetError();
        return std::nullopt;
    }
    // Accelerated asked for, or SDL_RENDER_DRIVER names one: SDL's choice.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) return std::string("cannot create a renderer: ") + SDL_GetError();
    return std::nullopt;
}

void SdlRenderer::warm_up() {
    if (renderer_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // SDL batches render commands, so without the flush the clear could wait until the first
        // real frame. Nothing is presented here.
        SDL_RenderFlush(renderer_);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_FillRect(surface, nullptr, 0);
    }
}

std::string SdlRenderer::description() const {
    std::string d = "software, the game's canvas into the window's framebuffer";
    if (renderer_) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
        d = info.name;
    }
    return why_.empty() ? d : d + " (" + why_ + ")";
}

std::string SdlRenderer::sprite_scales() const {
    std::vector<double> scales;
    for (const SpriteTexture& t : sprites_) {
        // Scales are compared exactly, and sprites without a picture are left out. While images
        // are being replaced after a resize two scales can be present, giving for example "0.5 and
        // 1".
        if (t.picture && std::find(scales.begin(), scales.end(), t.scale) == scales.end()) scales.push_back(t.scale);
    }
    std::sort(scales.begin(), scales.end());
    std::string out;
    for (double scale : scales) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", scale);
        out += (out.empty() ? "" : " and ") + std::string(number);
    }
    return out.empty() ? "none" : out;
}

std::string SdlRenderer::canvas_report() const {
    // Only canvas frames that were really drawn are counted, so with a renderer, or before the
    // first frame, the report is empty.
    if (sums_.frames == 0) return {};
    const auto per_frame = [&](long long sum) { return static_cast<double>(sum) / static_cast<double>(sums_.frames); };
    // Ticks per frame become microseconds: 30000 ticks over 10 frames at 10 MHz are 3000 ticks
    // each, or 300 us.
    const double draw_us = per_frame(static_cast<long long>(sums_.draw_ticks)) * 1e6 /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    char line[200];
    std::snprintf(line, sizeof line,
                  "canvas per frame drawn (%lld): %.1f areas of %.0f pixels in %.0f us, %.1f shown of %.0f pixels",
                  sums_.frames, per_frame(sums_.drawn_areas), per_frame(sums_.drawn_pixels), draw_us,
                  per_frame(sums_.shown_areas), per_frame(sums_.shown_pixels));
    return line;
}

// Sizes are in pixels, which on a high-density display can differ from the window's size in SDL's
// own units.
void SdlRenderer::output_size(int* w, int* h) const {
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, w, h);
    } else {
        SDL_GetWindowSizeInPixels(window_, w, h);
    }
}

std::optional<std::string> SdlRenderer::load_fonts(rt::World& world, AssetLoader& assets) {
    sprites_.clear();
    // One empty slot per sprite known now. make_texture indexes this table without a range check,
    // and draw_picture skips slots that are still empty.
    sprites_.resize(static_cast<std::size_t>(world.sprites().count()));
    // Both scales start at the one the images are decoded for, so follow_window_scale asks for
    // nothing until the window calls for another.
    sprite_scale_ = next_scale_ = assets.scale();
    return text_.load(world.fonts(), assets);
}

std::optional<std::string> SdlRenderer::make_texture(rt::SpriteId id, DecodedImage& image) {
    std::string error;
    // The pixels are moved out, so `image` cannot be used for a second try after a failure; the
    // sprite's slot is left as it was.
    std::optional<Picture> picture = make_picture(renderer_, image.width, image.height, std::move(image.pixels), &error);
    if (!picture) return "sprite image " + image.path + ": " + error;
    sprites_[static_cast<std::size_t>(id)] =
        SpriteTexture{std::move(*picture), image.frame_width(), image.height, image.scale};
    // The draw commands may be identical to the last frame's while the picture behind them is new;
    // this flag makes same_scene draw again.
    pictures_changed_ = true;
    image = DecodedImage{};
    return std::nullopt;
}

double SdlRenderer::window_scale() const {
    int w = 0, h = 0;
    output_size(&w, &h);
    // Images are not enlarged beyond their own size: a letterbox half of kViewWidth gives 0.5, one
    // twice as wide gives 1.
    return std::min(1.0, letterbox(w, h).w / kViewWidth);
}

void SdlRenderer::follow_window_scale(AssetLoader& assets) {
    // A texture that cannot be made leaves the sprite as it was.
    while (auto next = assets.poll_sprite()) make_texture(next->first, next->second);
    // Resizing by hand passes through many sizes: only one it stays at is
    // worth decoding every image again for.
    constexpr Uint64 kSettledMs = 300;
    const double wanted = window_scale();
    const Uint64 now = SDL_GetTicks64();
    // Each new size restarts the wait. If the scale changes at 0, 100 and 200 ms, the images are
    // asked for again no earlier than 500 ms.
    if (wanted != next_scale_) {
        next_scale_ = wanted;
        next_scale_since_ = now;
    }
    // Returning to the scale already in use before the wait is over ends the matter without
    // decoding anything.
    if (next_scale_ == sprite_scale_ || now - next_scale_since_ < kSettledMs) return;
    // This records the scale asked for, not the one on screen: the old pictures stay in use until
    // the new ones arrive through poll_sprite in later calls.
    sprite_scale_ = next_scale_;
    assets.rescale(sprite_scale_);
}

// Makes the pictures that the current draw list needs and that are not there yet, so it has to run
// after the list is built and before draw. Text in a sprite font counts through its glyph sprite;
// TTF text needs no sprite.
std::optional<std::string> SdlRenderer::prepare(rt::World& world, AssetLoader& assets) {
    for (const rt::DrawCmd& cmd : world.draw_list().commands()) {
        rt::SpriteId id = rt::kNoSprite;
        if (const auto* s = std::get_if<rt::SpriteCmd>(&cmd)) {
            id = s->sprite;
        } else if (const auto* t = std::get_if<rt::TextCmd>(&cmd); t && !text_.is_ttf(t->font)) {
            if (const rt::SpriteFont* font = world.fonts().sprite_font(t->font)) id = font->glyphs;
        }
        if (id < 0 || id >= static_cast<rt::SpriteId>(sprites_.size()) ||
            sprites_[static_cast<std::size_t>(id)].picture)
            continue;
        std::optional<DecodedImage> image = assets.take_sprite(id);
        // A file that did not decode: the first such, in order, is named.
        if (!image) return assets.wait_all().value_or("sprite " + world.sprites().get(id)->name + ": not loaded");
        if (auto e = make_texture(id, *image)) return e;
    }
    return std::nullopt;
}

// Takes images until no more come. Unlike follow_window_scale it stops at the first texture that
// fails and returns the error, leaving the remaining images with the loader.
std::optional<std::string> SdlRenderer::take_sprites(AssetLoader& assets) {
    while (auto next = assets.take_next_sprite()) {
        if (auto e = make_texture(next->first, next->second)) return e;
    }
    return std::nullopt;
}

void SdlRenderer::draw_sprite(const DrawOutput& out, const rt::SpriteRegistry& sprites, const rt::SpriteCmd& cmd,
                              rt::Color color, const ViewTransform& view) {
    const rt::SpriteInfo* info = sprites.get(cmd.sprite);
    // The table keeps the size load_fonts gave it, so a sprite registered later has no slot and is
    // not drawn.
    if (!info || cmd.sprite >= static_cast<rt::SpriteId>(sprites_.size())) return;
    const SpriteTexture& texture = sprites_[static_cast<std::size_t>(cmd.sprite)];
    const int frames = std::max(info->frames, 1);
    // Wraps in both directions, as % keeps the sign of a negative frame: of 4 frames, -1 gives 3
    // and 9 gives 1. The minimum of one frame above prevents a division by zero.
    const int frame = ((cmd.frame % frames) + frames) % frames;
    // The image holds each frame's trimmed part only, shrunk to the window's
    // scale; it lands where those pixels of the whole frame would (a
    // negative scale mirrors about the origin).
    const SDL_Rect src{frame * texture.frame_w, 0, texture.frame_w, texture.frame_h};
    const rt::ImageQuad q = rt::image_quad(*info, cmd.x, cmd.y, cmd.xscale, cmd.yscale);
    draw_picture(out, texture.picture, &src, view, q.x1, q.y1, q.x2, q.y2, color, cmd.alpha);
}

void SdlRenderer::draw_sprite_text(const DrawOutput& out, rt::World& world, const rt::TextCmd& cmd,
                                   const ViewTransform& view) {
    const rt::SpriteFont* font = world.fonts().sprite_font(cmd.font);
    const rt::SpriteInfo* info = font ? world.sprites().get(font->glyphs) : nullptr;
    if (!info) return;
    for (const rt::GlyphQuad& g : world.fonts().layout(cmd, world.sprites())) {
        // The quad gives the frame's top-left; a sprite command wants its origin.
        const rt::SpriteCmd glyph{font->glyphs, g.frame, g.x + info->origin_x * g.xscale,
                                  g.y + info->origin_y * g.yscale, g.xscale, g.yscale, cmd.alpha};
        draw_sprite(out, world.sprites(), glyph, cmd.color, view);
    }
}

// Commands are drawn in list order, later ones over earlier ones. Clip and background use the area
// rounded to whole pixels, while positions are mapped through the unrounded area.
void SdlRenderer::draw_scene(const DrawOutput& out, rt::World& world, const rt::DeviceViewport& area) {
    const SDL_Rect clip{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                        static_cast<int>(std::lround(area.w)), static_cast<int>(std::lround(area.h))};
    set_clip(out, &clip);
    fill_rect(out, clip, world.room_index() >= 0 ? world.room().background : rt::kBlack);
    const ViewTransform view = ViewTransform::of(world.view(), area.x, area.y, area.w, area.h);
    for (const rt::DrawCmd& cmd : world.draw_list().commands()) {
        if (const auto* s = std::get_if<rt::SpriteCmd>(&cmd)) {
            draw_sprite(out, world.sprites(), *s, rt::kWhite, view);
        } else if (const auto* t = std::get_if<rt::TextCmd>(&cmd)) {
            if (text_.is_ttf(t->font)) {
                text_.draw(out, *t, view);
            } else {
                draw_sprite_text(out, world, *t, view);
            }
        } else if (const auto* r = std::get_if<rt::RectCmd>(&cmd)) {
            // A rectangle's corners can come in any order. They are sorted here because draw_rect
            // works out its size as right minus left and drops what is not positive on the canvas.
            draw_rect(out, view.x(std::min(r->x1, r->x2)), view.y(std::min(r->y1, r->y2)),
                      view.x(std::max(r->x1, r->x2)), view.y(std::max(r->y1, r->y2)), r->color, r->alpha, r->outline);
        }
    }
    // A renderer keeps its clip between frames, so leaving it set would cut off the next frame's
    // black bars.
    set_clip(out, nullptr);
}

void SdlRenderer::draw(rt::World& world) {
    DrawOutput out;
    int w = 0, h = 0;
    SDL_Surface* surface = nullptr;
    if (renderer_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        out.renderer = renderer_;
    } else {
        // The window's framebuffer, made again by SDL after a resize.
        surface = SDL_GetWindowSurface(window_);
        if (!surface || SDL_MUSTLOCK(surface)) return;  // SDL's window framebuffers need no lock
        if (!framebuffer_drawable(surface)) return;
        w = surface->w;
        h = surface->h;
        // Returning here also skips both end_frame calls below, so the cached copies do not age
        // during a still scene.
        if (same_scene(world, surface)) {
            changed_.clear();  // the same pixels: nothing to draw or show
            return;
        }
        ops_.clear();
        out.ops = &ops_;
        out.scaled = &scaled_;
    }
    const rt::DeviceViewport area = letterbox(w, h);
    // The black bars; a window of the view's own shape has none, and the
    // scene fills every pixel of it.
    if (std::lround(area.x) != 0 || std::lround(area.y) != 0 || std::lround(area.w) != w || std::lround(area.h) != h)
        fill_rect(out, SDL_Rect{0, 0, w, h}, rt::kBlack);
    draw_scene(out, world, area);
    if (surface) {
        const Uint32 format = surface->format->format;
        // The canvas writes 32-bit ARGB words. RGB888 in SDL has the same layout with the top byte
        // unused, so both formats are drawn in place; others go through frame_ and are converted
        // in present.
        frame_converted_ = format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888;
        if (frame_converted_) frame_.resize(static_cast<std::size_t>(w) * h);
        std::uint32_t* pixels = frame_converted_ ? frame_.data() : static_cast<std::uint32_t*>(surface->pixels);
        // The canvas counts its pitch in pixels, the surface in bytes, hence the division by 4.
        const int pitch = frame_converted_ ? w : surface->pitch / 4;
        // A framebuffer made again (after a resize) holds none of the last frame.
        if (pixels != drawn_pixels_ || pitch != drawn_pitch_) drawn_.forget();
        drawn_pixels_ = pixels;
        drawn_pitch_ = pitch;
        const Uint64 started = SDL_GetPerformanceCounter();
        const std::vector<rt::PixelRect>& areas =
            rt::draw_changes(rt::Canvas(pixels, w, h, pitch), ops_, kBandRows, &band_, &drawn_);
        sums_.draw_ticks += SDL_GetPerformanceCounter() - started;
        changed_.clear();
        for (const rt::PixelRect& r : areas) changed_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        ++sums_.frames;
        sums_.drawn_areas += static_cast<long long>(band_.areas.size());
        for (const rt::PixelRect& r : band_.areas) sums_.drawn_pixels += 1ll * r.w * r.h;
        sums_.shown_areas += static_cast<long long>(areas.size());
        for (const rt::PixelRect& r : areas) sums_.shown_pixels += 1ll * r.w * r.h;
    }
    text_.end_frame();
    // This comes after draw_changes because ops_ points into the scaled copies, and end_frame may
    // erase some of them.
    scaled_.end_frame();
}

// Besides answering, this stores the scene for the next comparison when it differs, so the caller
// has to go on and draw it. A second call in the same frame could find the scene unchanged before
// it was drawn.
bool SdlRenderer::same_scene(rt::World& world, const SDL_Surface* surface) {
    const std::span<const rt::DrawCmd> commands = world.draw_list().commands();
    const rt::Color background = world.room_index() >= 0 ? world.room().background : rt::kBlack;
    // Equal commands are not enough: the last frame must still be valid in the same framebuffer,
    // and no picture may be new. A scaled size still waiting to be made also forces a redraw,
    // since its finished copy replaces the scaling done while drawing.
    const bool same = drawn_.valid && !pictures_changed_ && scaled_.all_made() && surface->pixels == scene_pixels_ &&
                      surface->w == drawn_.width && surface->h == drawn_.height &&
                      background == scene_background_ && world.view() == scene_view_ &&
                      std::equal(commands.begin(), commands.end(), scene_.begin(), scene_.end());
    if (same) return true;
    // Kept element by element, so that the slots and their strings keep
    // their room from frame to frame.
    scene_.resize(commands.size());
    std::copy(commands.begin(), commands.end(), scene_.begin());
    scene_background_ = background;
    scene_view_ = world.view();
    scene_pixels_ = surface->pixels;
    pictures_changed_ = false;
    return false;
}

void SdlRenderer::handle_event(const SDL_Event& e) {
    // Whatever happened to the window (an expose, a resize, a restore), its
    // contents may be lost: the next frame is drawn and shown whole.
    if (e.type == SDL_WINDOWEVENT) drawn_.forget();
}

bool SdlRenderer::framebuffer_drawable(const SDL_Surface* surface) {
    // A window larger than SDL can size its framebuffer for (its byte count
    // is an int) gets one that holds far fewer bytes than its sizes say.
    const bool drawable = surface->pixels && rt::drawable_target(surface->w, surface->h, surface->pitch);
    // Warns once each time the window becomes too large, not on every frame; a drawable size
    // resets the flag.
    if (!drawable && !undrawable_) {
        std::fprintf(stderr,
                     "warning: the window is too large to draw into (%dx%d); frames are not shown until it is "
                     "smaller\n",
                     surface->w, surface->h);
    }
    undrawable_ = !drawable;
    return drawable;
}

void SdlRenderer::present() {
    if (renderer_) return SDL_RenderPresent(renderer_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || undrawable_ || changed_.empty()) return;  // nothing changed: nothing to show
    // The rows of frame_ are as wide as the surface was in draw. The size check keeps the copy
    // from reading with the wrong row length if the surface has changed since.
    if (frame_converted_ && frame_.size() == static_cast<std::size_t>(surface->w) * surface->h) {
        const int bytes = surface->format->BytesPerPixel;
        for (const SDL_Rect& r : changed_) {
            // frame_ has no padding between rows, while the surface is stepped by its own pitch in
            // bytes. In a 100-pixel-wide frame, a rectangle at x 10, y 2 starts at element 210.
            const std::uint32_t* from = frame_.data() + static_cast<std::ptrdiff_t>(r.y) * surface->w + r.x;
            auto* to = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
                       r.x * bytes;
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, surface->w * 4, surface->format->format, to,
                              surface->pitch);
        }
    }
    // Only the areas drawn again (all of it after anything that may have
    // lost the window's contents): the display copies no more.
    SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
}

namespace {

// An SDL_RWops that appends what is written to a string: the PNG is made in
// memory, so that writing the file can be checked to its last byte.
std::size_t append_write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // The string takes everything given, so the whole count is reported as written.
    return count;
}

Sint64 append_size(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }

// The position stays at the end whatever is asked, which suits a writer that only appends; bytes
// meant for an earlier place would be added at the end.
Sint64 append_seek(SDL_RWops* rw, Sint64, int) { return append_size(rw); }

int append_close(SDL_RWops* rw) {
    // Frees only the SDL_RWops; the string belongs to save_png, which still needs it.
    SDL_FreeRW(rw);
    return 0;
}

std::optional<std::string> write_whole_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // errno is saved after each step because the next call may overwrite it. The file is closed
    // whatever happened before, and the first step that failed names the reason. A full disk may
    // show up only at the flush or the close, so those count too.
    const int write_errno = errno;
    const bool flushed = std::fflush(f) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && flushed && closed) return std::nullopt;
    return std::string(std::strerror(!written ? write_errno : !flushed ? flush_errno : errno));
}

}  // namespace

// Draws the scene again at the view's full size, whatever the window's size, encodes it in memory
// and then writes the file. Returns nothing on success.
std::optional<std::string> SdlRenderer::save_png(rt::World& world, const std::string& path) {
    const std::string failed = "screenshot " + path + ": ";
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kViewWidth, kViewHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return failed + SDL_GetError();
    rt::DeviceViewport whole;
    whole.w = kViewWidth;
    whole.h = kViewHeight;
    std::optional<std::string> error;
    if (renderer_) {
        // Only for the picture: the window is drawn at its own size.
        SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                kViewWidth, kViewHeight);
        if (!target || SDL_SetRenderTarget(renderer_, target) != 0) {
            error = failed + SDL_GetError();
        } else {
            draw_scene(DrawOutput{renderer_, nullptr}, world, whole);
            // The pixels are read from the current render target, so this must happen before the
            // target is switched back to the window.
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
                error = failed + SDL_GetError();
        }
        // Done on failure as well, so that later frames go to the window, and before the texture
        // that served as target is destroyed.
        SDL_SetRenderTarget(renderer_, nullptr);
        if (target) SDL_DestroyTexture(target);
    } else {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kViewWidth) * kViewHeight);
        std::vector<rt::CanvasOp> ops;
        // No cache of scaled copies is passed: the screenshot's sizes would be added to the
        // window's entries and, while unmade, keep same_scene from recognising a still scene.
        draw_scene(DrawOutput{nullptr, &ops, nullptr}, world, whole);
        rt::CanvasScratch scratch;
        rt::draw_in_bands(rt::Canvas(pixels.data(), kViewWidth, kViewHeight, kViewWidth), ops, kBandRows, &scratch);
        if (SDL_ConvertPixels(kViewWidth, kViewHeight, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kViewWidth * 4,
                              SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
            error = failed + SDL_GetError();
    }
    std::string png;
    if (!error) {
        if (SDL_RWops* rw = SDL_AllocRW()) {
            rw->write = append_write;
            rw->size = append_size;
            rw->seek = append_seek;
            rw->close = append_close;
            rw->hidden.unknown.data1 = &png;
            // The last argument hands the stream over to be closed, which ends in append_close. An
            // empty result counts as a failure even when the call reports success.
            if (IMG_SavePNG_RW(shot, rw, 1) != 0 || png.empty()) error = failed + SDL_GetError();
        } else {
            error = failed + SDL_GetError();
        }
    }
    SDL_FreeSurface(shot);
    // The file is opened only once the whole PNG exists, so a failure in drawing or encoding
    // leaves an existing file at that path untouched.
    if (!error) {
        if (auto why = write_whole_file(path, png)) error = failed + "cannot write it (" + *why + ")";
    }
    return error;
}

}  // namespace platform
