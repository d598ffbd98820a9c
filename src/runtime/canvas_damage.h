// What a frame changes on the canvas against the frame drawn before it: the
// two lists of drawings compared in order, the places of the drawings that
// are not in both (the old and the new place of one that moved or changed
// its look), merged into a few rectangles.
//
// A pixel is made by the drawings that reach it, in their order. Where no
// drawing of either list is left over, the drawings that reach a pixel are
// the same, in the same order, in both frames (the matched ones keep their
// order and are equal, field for field), so the pixel is the same: every
// changed pixel is in a left-over drawing's place.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/canvas.h"

namespace rt {

// One drawing of a frame as it is drawn: with the clip that holds for it and
// the area it can change (its place within the clip and the canvas).
struct DrawnOp {
    CanvasOp op;               // its image pointer is only good in the frame it was drawn in
    std::uint64_t serial = 0;  // the image's
    PixelRect clip;
    PixelRect area;
    std::uint64_t print = 0;  // a hash of every field that decides its pixels
};

// The drawings of `ops` on a width x height canvas, clips resolved; those
// that reach no pixel are left out.
void resolve_drawings(const std::vector<CanvasOp>& ops, int width, int height, std::vector<DrawnOp>* drawn);

// Whether two drawings make the same pixels (every field compared).
bool same_drawing(const DrawnOp& a, const DrawnOp& b);

// What changed_areas() works in, kept from frame to frame.
struct DamageScratch {
    std::vector<std::uint32_t> before_at, after_at;  // open-addressed: print -> index + 1
};

// Appends the area of every drawing of `before` or `after` that the other
// list does not have at the same place in the order.
void changed_areas(const std::vector<DrawnOp>& before, const std::vector<DrawnOp>& after, DamageScratch* scratch,
                   std::vector<PixelRect>* damage);

// Merges the rectangles into at most `most`, joining those whose union adds
// `few_pixels` or fewer (more while there are too many); every pixel of one
// of them stays in one. Empty ones go.
void merge_areas(std::vector<PixelRect>* areas, int most, long long few_pixels);

}  // namespace rt
