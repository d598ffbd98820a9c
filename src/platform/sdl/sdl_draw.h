// Drawing helpers shared by the sprite and text renderers: the camera view's
// mapping from room units to an area of the output (the letterbox in the
// window, or a whole 1080x1920 picture), and the pictures every drawing uses,
// drawn either through SDL's renderer (accelerated) or by the game's own
// canvas (software, into the window's framebuffer or a picture).
#pragma once
#include <SDL.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/canvas_list.h"
#include "runtime/rooms.h"
#include "runtime/types.h"

namespace platform {

struct ViewTransform {
    double left = 0, top = 0;    // room point at the area's top-left
    double sx = 1, sy = 1;       // output pixels per room unit
    double area_x = 0, area_y = 0;  // the area's top-left in output pixels

    static ViewTransform of(const rt::View& view, double area_x, double area_y, double area_w,
                            double area_h);
    double x(double room_x) const { return area_x + (room_x - left) * sx; }
    double y(double room_y) const { return area_y + (room_y - top) * sy; }
};

// Scaled copies of pictures for the canvas: what is drawn at the same size
// frame after frame (glyphs at 0.7, a line of text at the window's scale) is
// scaled once and then copied pixel for pixel. Made the second frame running
// a size is asked for, so that a size seen once (a tile growing as it pops)
// costs nothing more; kept while it is drawn every frame.
class ScaledPictures {
public:
    // `src` of the image at w x h; nothing the first frame it is asked for.
    const rt::PixelImage* get(const rt::PixelImage& image, const rt::PixelRect& src, int w, int h);
    // Forgets what was not asked for since the last call.
    void end_frame();
    // Whether every size asked for is made: else the next frame draws a
    // made copy where this one drew a scaled one.
    bool all_made() const { return unmade_ == 0; }

private:
    struct Key {
        std::uint64_t image;
        int x, y, w, h, to_w, to_h;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        rt::PixelImage scaled;
        bool made = false;
        bool used = true;
    };
    std::map<Key, Entry> entries_;
    int unmade_ = 0;
};

// Where a frame is drawn: through SDL's renderer, or into a list of canvas
// drawings (rt::Canvas::draw), which refer to the pictures until drawn.
struct DrawOutput {
    SDL_Renderer* renderer = nullptr;           // accelerated
    std::vector<rt::CanvasOp>* ops = nullptr;   // software
    ScaledPictures* scaled = nullptr;           // the canvas's, if it keeps them
};

// A sprite image or a text line as the output holds it: a texture of SDL's
// renderer, or premultiplied pixels for the canvas (either output can draw
// those, so a screenshot's canvas draws the window's pictures).
struct Picture {
    SDL_Texture* texture = nullptr;
    rt::PixelImage image;
    int width = 0, height = 0;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    ~Picture();
    explicit operator bool() const { return width > 0; }
};

// A picture of straight-alpha ARGB8888 pixels, row after row, for `renderer`
// (a texture) or, without one, for the canvas; SDL's error when no texture
// can be made.
std::optional<Picture> make_picture(SDL_Renderer* renderer, int width, int height, std::vector<std::uint32_t> pixels,
                                    std::string* error);

// Draws `src` of the picture (all of it when null) so that its left edge
// lands at room x1 and its right edge at x2 (x2 < x1 mirrors it), likewise
// top y1 and bottom y2, tinted and faded.
void draw_picture(const DrawOutput& out, const Picture& picture, const SDL_Rect* src, const ViewTransform& view,
                  double x1, double y1, double x2, double y2, rt::Color color, double alpha);

// A rectangle between two output points, filled or outlined, at an alpha.
void draw_rect(const DrawOutput& out, double left, double top, double right, double bottom, rt::Color color,
               double alpha, bool outline);
// An opaque rectangle in output pixels.
void fill_rect(const DrawOutput& out, const SDL_Rect& r, rt::Color color);
// Nothing is drawn outside `clip` (in output pixels); none: the whole output.
void set_clip(const DrawOutput& out, const SDL_Rect* clip);

// 0..1 to 0..255, clamped.
Uint8 to_byte(double unit);

}  // namespace platform
