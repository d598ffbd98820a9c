// Drawing in software into 32-bit pixels: a window's framebuffer or a
// picture. What the draw list needs and nothing more: opaque fills, rectangles
// blended at an alpha, and images copied pixel for pixel or scaled, mirrored,
// tinted and faded, all clipped to one rectangle. A frame's list of these is
// drawn by canvas_list.h.
//
// Pixels are ARGB8888 as numbers (alpha in the top byte). Images are
// premultiplied (each colour already times its alpha), so a pixel blends as
// dst = src + dst * (255 - src alpha) / 255 with no division.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace rt {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The part of `a` inside `b` (no width or height when they do not meet).
PixelRect intersection(PixelRect a, PixelRect b);

// A premultiplied picture, row after row.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every pixel's alpha is 255: copied, not blended
    // Different for every picture made, for caches of what is drawn from it.
    std::uint64_t serial = 0;
    // Per row, the runs of pixels that are not clear (short clear gaps
    // inside a run), so that copies pass over what is clear: row y's runs
    // are runs[row_runs[y]] up to runs[row_runs[y + 1]]. None: whole rows.
    std::vector<std::uint32_t> row_runs;
    std::vector<std::pair<int, int>> runs;  // [begin, end) columns

    // Finds the runs (premultiplied() and Canvas::scaled() do).
    void find_runs();

    // From straight (not premultiplied) ARGB pixels.
    static PixelImage premultiplied(int width, int height, std::vector<std::uint32_t> straight);
};

// How an image is drawn: mirrored, tinted by a colour, faded by an alpha.
struct ImageLook {
    bool mirror_x = false, mirror_y = false;
    Color tint = kWhite;
    std::uint8_t alpha = 255;
};

// One drawing of a frame's list for the canvas (canvas_list.h draws them).
struct CanvasOp {
    enum class Kind : std::uint8_t { clip, fill, blend, copy, copy_scaled };
    Kind kind = Kind::fill;
    PixelRect dst;                     // the clip, or the area drawn (at its top-left for a copy)
    const PixelImage* image = nullptr;  // copies
    PixelRect src;
    ImageLook look;
    Color color;                        // fills and blends
    std::uint8_t alpha = 255;
};

// Whether pixels `width` x `height`, rows `pitch_bytes` apart, can be drawn
// into: positive sizes, whole 32-bit pixels, rows no shorter than the width,
// and every byte within an int's reach, counted in 64 bits (a window
// framebuffer is sized in ints, so a larger one may hold far fewer bytes
// than its sizes say).
bool drawable_target(long long width, long long height, long long pitch_bytes);

class Canvas {
public:
    // `pitch` is the distance between rows, in pixels. `pixels` holds the
    // rows from `first_row` on (a band's own rows, drawn at their place).
    Canvas(std::uint32_t* pixels, int width, int height, int pitch, int first_row = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }
    const std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y - first_row_) * pitch_; }
    std::uint32_t* pixel(int x, int y) { return pixels_ + static_cast<std::ptrdiff_t>(y - first_row_) * pitch_ + x; }

    // Nothing is drawn outside this rectangle (the whole canvas at first).
    void set_clip(PixelRect clip);
    void clear_clip() { set_clip({0, 0, width_, height_}); }

    // Opaque colour, no blending.
    void fill(PixelRect r, Color c);
    // The colour at `alpha` over what is there.
    void blend_rect(PixelRect r, Color c, std::uint8_t alpha);
    // `src` of the image with its top-left at (x, y), pixel for pixel.
    void copy(const PixelImage& image, PixelRect src, int x, int y, const ImageLook& look);
    // `src` of the image stretched over `dst`, each pixel sampled between
    // the four source pixels nearest its centre.
    void copy_scaled(const PixelImage& image, PixelRect src, PixelRect dst, const ImageLook& look);

    // `src` of the image at w x h, as copy_scaled would draw it unmirrored
    // at full opacity over clear pixels.
    static PixelImage scaled(const PixelImage& image, PixelRect src, int w, int h);

private:
    // `r` cut to the clip; false when nothing is left.
    bool clipped(PixelRect* r) const;

    std::uint32_t* pixels_;
    int width_, height_, pitch_;
    int first_row_;  // the row `pixels_` starts at
    PixelRect clip_;
};

}  // namespace rt
