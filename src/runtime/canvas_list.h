// A frame's draw list for the software canvas: drawing it band by band, the
// whole of it or only the areas that changed since the list drawn before
// it (canvas_damage.h).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/canvas_damage.h"

namespace rt {

// Where a drawing reaches, and whether it paints over all of it, kept apart
// from the drawing so that finding a piece's drawings walks little memory.
struct Reach {
    PixelRect area;
    bool paints_over = false;
};

// What the list drawing works in, kept by the caller from frame to frame so
// that drawing a frame allocates nothing.
struct CanvasScratch {
    std::vector<std::uint32_t> band;         // the pixels of the band being drawn
    std::vector<DrawnOp> drawn;              // the list's drawings, clips resolved
    std::vector<Reach> reach;                // each one's
    std::vector<std::uint32_t> band_ops;     // per band, the drawings that reach it, in order...
    std::vector<std::uint32_t> band_starts;  // ...from band_ops[band_starts[b]] to band_ops[band_starts[b + 1]]
    std::vector<std::uint32_t> cell_ops;     // the same per cell (a few bands by kCellWidth columns),
    std::vector<std::uint32_t> cell_starts;  // for narrow areas: a drop's piece looks at a few drawings
    // The pieces drawn (area, index of its band or cell row), grouped by the
    // cells' rows they are in, from pieces[piece_starts[r]] on.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;
    std::vector<std::uint32_t> piece_starts;
    DamageScratch damage;
    std::vector<PixelRect> areas;            // the areas drawn
    std::vector<PixelRect> shown;            // the areas shown: the drawn ones, merged when too many
};

// What a target's pixels were drawn from: the list drawn last into them.
struct CanvasHistory {
    std::vector<DrawnOp> drawn;
    int width = 0, height = 0;
    bool valid = false;  // false: the pixels are not known (a new framebuffer, an expose)

    void forget() { valid = false; }
};

// No more areas than this are shown for a frame: each costs the display a
// request (an X server copies a few hundred narrow ones for about what it
// copies fewer, larger ones for). More, smaller ones are drawn (up to
// kMostDrawnAreas): each costs the canvas little more than its pixels.
constexpr int kMostChangedAreas = 256;
constexpr int kMostDrawnAreas = 1024;

// Draws the list on `target` in bands of `band_rows` rows, each band in
// `scratch` and then streamed out: its pixels stay in the cache while
// everything over them is blended, and the target's are written once and
// never read. The same pixels as drawing the list in one go on the target.
// A clip in the list holds until the next one. A target that is not
// drawable_target() is left alone.
void draw_in_bands(Canvas target, const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch);

// The same pixels as draw_in_bands, drawing only where this list differs
// from the one `history` says the target holds (all of it when it holds
// none): the old and new places of the drawings that changed, moved, came
// or went, joined where they touch or nearly so. Only a list that starts by
// filling the whole target (a frame does) is compared; any other is drawn
// whole. Returns the areas to show: those drawn, merged into at most
// kMostChangedAreas rectangles (none for a target that is not drawable),
// which hold every pixel that changed; `history` then holds this list.
const std::vector<PixelRect>& draw_changes(Canvas target, const std::vector<CanvasOp>& ops, int band_rows,
                                           CanvasScratch* scratch, CanvasHistory* history);

}  // namespace rt
