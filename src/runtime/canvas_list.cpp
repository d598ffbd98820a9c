#include "runtime/canvas_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace rt {
namespace {

bool contains(PixelRect outer, PixelRect r) {
    return outer.x <= r.x && outer.y <= r.y && outer.x + outer.w >= r.x + r.w && outer.y + outer.h >= r.y + r.h;
}

bool overlaps(PixelRect a, PixelRect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether the first drawing of the list is a fill over all of `area`,
// within the clip it is drawn with.
bool starts_by_filling(const std::vector<CanvasOp>& ops, PixelRect area) {
    PixelRect clip{-(1 << 29), -(1 << 29), 1 << 30, 1 << 30};  // none yet
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::Kind::clip) {
            clip = op.dst;
            continue;
        }
        return op.kind == CanvasOp::Kind::fill && contains(op.dst, area) && contains(clip, area);
    }
    return false;
}

// Whether the drawing leaves no pixel of its area as it found it: what is
// under it there is not worth drawing.
bool paints_over(const DrawnOp& d) {
    switch (d.op.kind) {
        case CanvasOp::Kind::fill: return true;
        case CanvasOp::Kind::blend: return d.op.alpha == 255;
        case CanvasOp::Kind::copy: return d.op.image->opaque && d.op.look.alpha == 255;
        default: return false;
    }
}

// Each band's drawings in order, sorted into `scratch` by counting, and
// what each reaches.
void sort_into_bands(int band_rows, int bands, CanvasScratch* scratch) {
    const std::vector<DrawnOp>& drawn = scratch->drawn;
    scratch->reach.clear();
    for (const DrawnOp& d : drawn) scratch->reach.push_back({d.area, paints_over(d)});
    auto& starts = scratch->band_starts;
    starts.assign(static_cast<std::size_t>(bands) + 1, 0);
    auto first_band = [&](const DrawnOp& d) { return d.area.y / band_rows; };
    auto last_band = [&](const DrawnOp& d) { return (d.area.y + d.area.h - 1) / band_rows; };
    for (const DrawnOp& d : drawn) {
        for (int b = first_band(d); b <= last_band(d); ++b) ++starts[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    scratch->band_ops.resize(starts.back());
    std::vector<std::uint32_t>& at = scratch->band_ops;
    // Fills each band's part from its start, keeping the order; the starts
    // are put back after.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (int b = first_band(drawn[i]); b <= last_band(drawn[i]); ++b)
            at[starts[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t b = starts.size() - 1; b > 0; --b) starts[b] = starts[b - 1];
    starts[0] = 0;
}

// Draws `piece` (within one band) from the last drawing that paints over
// all of it, or over the target's own pixels when none does: in the scratch
// band, then copied into the target, or (`band` null) in the target itself.
void draw_piece(Canvas& target, Canvas* band, const CanvasScratch& scratch, int band_index, PixelRect piece) {
    const std::uint32_t* list = scratch.band_ops.data() + scratch.band_starts[static_cast<std::size_t>(band_index)];
    const std::size_t count = scratch.band_starts[static_cast<std::size_t>(band_index) + 1] -
                              scratch.band_starts[static_cast<std::size_t>(band_index)];
    const std::vector<DrawnOp>& drawn = scratch.drawn;
    const std::vector<Reach>& reach = scratch.reach;
    std::size_t start = count;
    while (start > 0 && !(reach[list[start - 1]].paints_over && contains(reach[list[start - 1]].area, piece))) --start;
    const auto row_bytes = static_cast<std::size_t>(piece.w) * 4;
    Canvas& into = band ? *band : target;
    if (start == 0 && band) {
        for (int y = piece.y; y < piece.y + piece.h; ++y)
            std::memcpy(band->pixel(piece.x, y), target.pixel(piece.x, y), row_bytes);
    } else if (start > 0) {
        --start;
    }
    for (std::size_t i = start; i < count; ++i) {
        if (!overlaps(reach[list[i]].area, piece)) continue;
        const DrawnOp& d = drawn[list[i]];
        into.set_clip(intersection(d.clip, piece));
        const CanvasOp& op = d.op;
        switch (op.kind) {
            case CanvasOp::Kind::fill: into.fill(op.dst, op.color); break;
            case CanvasOp::Kind::blend: into.blend_rect(op.dst, op.color, op.alpha); break;
            case CanvasOp::Kind::copy: into.copy(*op.image, op.src, op.dst.x, op.dst.y, op.look); break;
            case CanvasOp::Kind::copy_scaled: into.copy_scaled(*op.image, op.src, op.dst, op.look); break;
            case CanvasOp::Kind::clip: break;
        }
    }
    if (!band) return;
    // Plain stores: the display reads these pixels right after, from the cache.
    for (int y = piece.y; y < piece.y + piece.h; ++y)
        std::memcpy(target.pixel(piece.x, y), band->pixel(piece.x, y), row_bytes);
}

// Areas narrower than this (a drop of rain and its neighbours) are drawn
// straight into the target, where they cost no copy; wider ones in the
// scratch band, which stays in the cache while the layers over it are
// blended.
constexpr int kNarrowArea = 64;

// Draws the areas of scratch->areas, band by band, from scratch->drawn.
void draw_areas(Canvas& target, int band_rows, CanvasScratch* scratch) {
    const int width = target.width(), height = target.height();
    const int bands = (height + band_rows - 1) / band_rows;
    scratch->band.resize(static_cast<std::size_t>(width) * band_rows);
    sort_into_bands(band_rows, bands, scratch);
    for (const PixelRect& area : scratch->areas) {
        for (int b = area.y / band_rows; b <= (area.y + area.h - 1) / band_rows; ++b) {
            const int top = b * band_rows;
            // The band's rows, at their own coordinates, in the scratch rows.
            Canvas band(scratch->band.data(), width, height, width, top);
            draw_piece(target, area.w >= kNarrowArea ? &band : nullptr, *scratch, b,
                       intersection(area, {0, top, width, std::min(band_rows, height - top)}));
        }
    }
}

}  // namespace

void draw_in_bands(Canvas target, const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch) {
    assert(band_rows > 0);
    scratch->areas.clear();
    if (!drawable_target(target.width(), target.height(), 4ll * target.pitch())) return;
    resolve_drawings(ops, target.width(), target.height(), &scratch->drawn);
    scratch->areas.push_back({0, 0, target.width(), target.height()});
    draw_areas(target, band_rows, scratch);
}

const std::vector<PixelRect>& draw_changes(Canvas target, const std::vector<CanvasOp>& ops, int band_rows,
                                           CanvasScratch* scratch, CanvasHistory* history) {
    assert(band_rows > 0);
    const int width = target.width(), height = target.height();
    std::vector<PixelRect>& areas = scratch->areas;
    areas.clear();
    if (!drawable_target(width, height, 4ll * target.pitch())) return areas;
    resolve_drawings(ops, width, height, &scratch->drawn);
    // A list that does not paint its pixels afresh would blend over its own
    // last picture: only one that starts by filling the target (a frame
    // does) is drawn in parts.
    const PixelRect whole{0, 0, width, height};
    if (history->valid && history->width == width && history->height == height && starts_by_filling(ops, whole)) {
        changed_areas(history->drawn, scratch->drawn, &scratch->damage, &areas);
        // Joining costs pixels, and an area a request: few pixels are a
        // share of the window, 256 of the first window's.
        merge_areas(&areas, kMostChangedAreas, std::max(256ll, 1ll * width * height / 2048));
    } else {
        areas.push_back(whole);
    }
    draw_areas(target, band_rows, scratch);
    std::swap(history->drawn, scratch->drawn);
    history->width = width;
    history->height = height;
    history->valid = true;
    return areas;
}

}  // namespace rt
