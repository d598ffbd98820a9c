// Drawing in software into 32-bit pixels: a window's framebuffer or a
// picture. What the draw list needs and nothing more: opaque fills, rectangles
// blended at an alpha, and images copied pixel for pixel or scaled, mirrored,
// tinted and faded, all clipped to one rectangle.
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

// One drawing of a frame's list, kept to be drawn band by band.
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

// What Canvas::draw works in, kept by the caller from frame to frame so
// that drawing a frame allocates nothing.
struct CanvasScratch {
    std::vector<std::uint32_t> band;         // the pixels of the band being drawn
    std::vector<std::uint32_t> band_ops;     // per band, the ops that reach it, in order...
    std::vector<std::uint32_t> band_starts;  // ...from band_ops[band_starts[b]] to band_ops[band_starts[b + 1]]
    std::vector<std::uint64_t> prints;       // this frame's tile prints
};

class Canvas {
public:
    static constexpr int kTileColumns = 64;

    // `pitch` is the distance between rows, in pixels.
    Canvas(std::uint32_t* pixels, int width, int height, int pitch);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y - first_row_) * pitch_; }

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

    // Draws the list in bands of `band_rows` rows, each band whole before
    // the next: its pixels stay in the cache while everything over them is
    // blended, instead of the whole frame being filled and then read again.
    // The same pixels as drawing the list in one go. A clip in the list
    // holds until the next one; the canvas's clip is the whole canvas after.
    // `scratch` is kept by the caller from frame to frame.
    //
    // With `prints`, a tile (kTileColumns wide, a band high) whose
    // drawings are the same as when the prints were made (the same
    // pictures, places, looks and clips) is left as it is: give the prints
    // of the list drawn last into these pixels, or empty ones to draw every
    // tile; they are the new list's after. A picture's pixels never change
    // (a new picture has a new serial), so the same drawings are the same
    // pixels. Only a list that starts by filling the whole canvas (a frame
    // does) leaves tiles; any other is drawn whole. Returns the tiles drawn.
    int draw(const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch,
             std::vector<std::uint64_t>* prints = nullptr);

    // `src` of the image at w x h, as copy_scaled would draw it unmirrored
    // at full opacity over clear pixels.
    static PixelImage scaled(const PixelImage& image, PixelRect src, int w, int h);

private:
    // `r` cut to the clip; false when nothing is left.
    bool clipped(PixelRect* r) const;
    std::uint32_t* at(int x, int y) { return pixels_ + static_cast<std::ptrdiff_t>(y - first_row_) * pitch_ + x; }

    std::uint32_t* pixels_;
    int width_, height_, pitch_;
    int first_row_ = 0;  // the row `pixels_` holds: a band's scratch rows hold only it and those after
    PixelRect clip_;
};

}  // namespace rt
