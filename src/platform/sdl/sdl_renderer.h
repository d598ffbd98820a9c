// Renders the runtime's draw list through the camera view straight into the
// window's letterbox, at the window's own resolution: through SDL's
// accelerated renderer on real hardware, else by the game's own canvas into
// the window's framebuffer. A screenshot draws the frame again at 1080x1920,
// so pictures are 1080x1920 whatever the window's size.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/asset_loader.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_text.h"
#include "runtime/world.h"

namespace platform {

class SdlRenderer {
public:
    SdlRenderer() = default;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer();

    // `choice` is "auto", "software" or "accelerated" (empty: the
    // TOMBLEWUSK_RENDERER variable, else auto). Auto keeps an accelerated
    // renderer on real hardware and draws in software, with the game's own
    // canvas straight into the window's framebuffer, when the GL behind it
    // is a software rasteriser or none opens. Under SDL's offscreen and
    // dummy video drivers it is always software.
    std::optional<std::string> open(SDL_Window* window, const std::string& choice);
    // Clears the window's pixels once, unseen, while the game starts: the
    // first frame does not pay for touching them.
    void warm_up();
    // Opens the TTF fonts from the files the loader holds; one error line
    // naming the file. Sprites get their textures from prepare() and
    // take_sprites().
    std::optional<std::string> load_fonts(rt::World& world, AssetLoader& assets);
    // Makes textures of the sprites the world's draw list uses that have
    // none yet, waiting for their pixels; the line naming the first file
    // that did not decode, or a texture that could not be made.
    std::optional<std::string> prepare(rt::World& world, AssetLoader& assets);
    // Makes a texture of every sprite that has none or is being decoded
    // again, each as soon as it is decoded; stops early when a file did not
    // decode (AssetLoader::wait_all names it). The line when a texture
    // cannot be made.
    std::optional<std::string> take_sprites(AssetLoader& assets);

    // Sprites are kept at the scale the window shows them at (at most 1),
    // the loader's at first, so that most are copied pixel for pixel. Once
    // the window has shown another scale for a moment, they are decoded
    // again from the loader's kept files and replaced as they come; each
    // frame takes what is ready. Screenshot runs keep them whole instead.
    void follow_window_scale(AssetLoader& assets);

    // Any window event (a resize, an expose, a restore) has the next frame
    // drawn and shown whole.
    void handle_event(const SDL_Event& e);

    // Draws the world's current draw list letterboxed into the window.
    void draw(rt::World& world);
    // Shows what was drawn.
    void present();
    // Draws the world's current draw list at 1080x1920 and saves it as a PNG.
    std::optional<std::string> save_png(rt::World& world, const std::string& path);
    // The SDL renderer in use, for reports.
    std::string description() const;
    // The scales the sprites are drawn at, for reports: "0.5", or
    // "0.5 and 1" while they are being swapped.
    std::string sprite_scales() const;
    // What the canvas did per frame it drew, for reports: the areas drawn
    // and shown and their pixels (empty for the accelerated renderer).
    std::string canvas_report() const;

private:
    void draw_sprite(const DrawOutput& out, const rt::SpriteRegistry& sprites, const rt::SpriteCmd& cmd,
                     rt::Color color, const ViewTransform& view);
    void draw_sprite_text(const DrawOutput& out, rt::World& world, const rt::TextCmd& cmd, const ViewTransform& view);
    // The room's background and the draw list into an area of the output.
    void draw_scene(const DrawOutput& out, rt::World& world, const rt::DeviceViewport& area);
    // The window's size in pixels.
    void output_size(int* w, int* h) const;
    // Whether the frame would draw what the framebuffer holds: the same
    // draw list, background, view and pictures as the frame drawn last into
    // it. Keeps this frame's for the next question.
    bool same_scene(rt::World& world, const SDL_Surface* surface);
    // Whether the window's framebuffer can be drawn into; one warning when
    // a streak of frames that cannot begins.
    bool framebuffer_drawable(const SDL_Surface* surface);
    // A texture of decoded pixels, which it frees.
    std::optional<std::string> make_texture(rt::SpriteId id, DecodedImage& image);

    // The scale the window shows the 1080x1920 view at, at most 1.
    double window_scale() const;

    struct SpriteTexture {
        Picture picture;
        int frame_w = 0, frame_h = 0;  // a trimmed frame's size in the picture
        double scale = 1;              // of the file's own size
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // none when the canvas draws
    // The canvas's frame when the window's framebuffer is not 32-bit
    // (A)RGB: converted into it at present().
    std::vector<std::uint32_t> frame_;
    bool frame_converted_ = false;
    ScaledPictures scaled_;  // the window's; a screenshot scales its own
    std::vector<rt::CanvasOp> ops_;  // the frame's drawings, kept for their room
    rt::CanvasScratch band_;  // what the canvas draws the window in
    // The list drawn last into the framebuffer, and which framebuffer that
    // was: only what a frame changes is drawn again...
    rt::CanvasHistory drawn_;
    const void* drawn_pixels_ = nullptr;
    int drawn_pitch_ = 0;
    std::vector<SDL_Rect> changed_;  // ...and shown
    // Sums over the frames drawn, for canvas_report().
    struct CanvasSums {
        long long frames = 0, drawn_areas = 0, drawn_pixels = 0, shown_areas = 0, shown_pixels = 0;
        Uint64 draw_ticks = 0;  // in the canvas, on the performance counter
    } sums_;
    // What the last frame drawn was made from (same_scene), and whether a
    // sprite's picture has been replaced since.
    std::vector<rt::DrawCmd> scene_;
    rt::Color scene_background_;
    rt::View scene_view_;
    const void* scene_pixels_ = nullptr;
    bool pictures_changed_ = true;

    bool undrawable_ = false;  // the last frame could not be drawn, and is not shown
    std::string why_;  // why this renderer, for reports
    std::vector<SpriteTexture> sprites_;  // by sprite number
    double sprite_scale_ = 1;             // what the textures were decoded at, or are being
    double next_scale_ = 1;               // a scale the window has shown since...
    Uint64 next_scale_since_ = 0;         // ...this moment (SDL ticks)
    SdlText text_;
};

}  // namespace platform
