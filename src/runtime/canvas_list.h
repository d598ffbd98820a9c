// A frame's draw list for the software canvas: the drawings, and drawing
// them band by band, leaving the tiles that have not changed since the
// last frame.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/canvas.h"

namespace rt {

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

// What draw_in_bands works in, kept by the caller from frame to frame so
// that drawing a frame allocates nothing.
struct CanvasScratch {
    std::vector<std::uint32_t> band;         // the pixels of the band being drawn
    std::vector<std::uint32_t> band_ops;     // per band, the ops that reach it, in order...
    std::vector<std::uint32_t> band_starts;  // ...from band_ops[band_starts[b]] to band_ops[band_starts[b + 1]]
    std::vector<std::uint64_t> prints;       // this frame's tile prints
};

// The canvas is drawn in tiles this many columns wide and a band high.
constexpr int kTileColumns = 64;

// Draws the list on `target` in bands of `band_rows` rows, each band in
// `scratch` and then streamed out: its pixels stay in the cache while
// everything over them is blended, and the target's are written once and
// never read. The same pixels as drawing the list in one go on the target.
// A clip in the list holds until the next one.
//
// With `prints`, a tile (kTileColumns wide, a band high) whose
// drawings are the same as when the prints were made (the same
// pictures, places, looks and clips) is left as it is: give the prints
// of the list drawn last into these pixels, or empty ones to draw every
// tile; they are the new list's after. A picture's pixels never change
// (a new picture has a new serial), so the same drawings are the same
// pixels. Only a list that starts by filling the whole canvas (a frame
// does) leaves tiles; any other is drawn whole. Returns the tiles drawn;
// a target that is not drawable_target() is left alone.
int draw_in_bands(Canvas target, const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch,
                  std::vector<std::uint64_t>* prints = nullptr);

}  // namespace rt
