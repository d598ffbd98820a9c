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

// A grid's cells' drawings in order, sorted by counting: cell (column c,
// band b) holds those that reach it, from ops[starts[i]] to ops[starts[i + 1]]
// with i = b * columns + c. It reads only where each drawing reaches.
void sort_into_cells(const std::vector<Reach>& reach, int cell_w, int band_rows, int columns, int bands,
                     std::vector<std::uint32_t>* ops, std::vector<std::uint32_t>* starts_out) {
    std::vector<std::uint32_t>& starts = *starts_out;
    starts.assign(static_cast<std::size_t>(columns) * bands + 1, 0);
    auto each_cell = [&](const PixelRect& a, auto&& visit) {
        const int c0 = a.x / cell_w, c1 = (a.x + a.w - 1) / cell_w;
        for (int b = a.y / band_rows; b <= (a.y + a.h - 1) / band_rows; ++b) {
            const std::size_t row = static_cast<std::size_t>(b) * columns;
            for (int c = c0; c <= c1; ++c) visit(row + static_cast<std::size_t>(c));
        }
    };
    for (const Reach& r : reach) each_cell(r.area, [&](std::size_t cell) { ++starts[cell + 1]; });
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    ops->resize(starts.back());
    std::vector<std::uint32_t>& at = *ops;
    // Fills each cell's part from its start, keeping the order; the starts
    // are put back after.
    for (std::size_t i = 0; i < reach.size(); ++i)
        each_cell(reach[i].area, [&](std::size_t cell) { at[starts[cell]++] = static_cast<std::uint32_t>(i); });
    for (std::size_t i = starts.size() - 1; i > 0; --i) starts[i] = starts[i - 1];
    starts[0] = 0;
}

// Draws `piece` (within one band) from the last of `list`'s `count`
// drawings that paints over all of it, or over the target's own pixels when
// none does: in the scratch band, then copied into the target, or (`band`
// null) in the target itself.
void draw_piece(Canvas& target, Canvas* band, const CanvasScratch& scratch, const std::uint32_t* list,
                std::size_t count, PixelRect piece) {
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
// blended. A narrow area within one column of cells of this width finds its
// drawings in the list of its cell, kCellBands bands tall, which holds a few
// of the band's: a drop is then one piece, or two.
constexpr int kNarrowArea = 64;
constexpr int kCellWidth = kNarrowArea;
constexpr int kCellBands = 4;

// Drawn areas whose union adds no more pixels than this are drawn as one.
constexpr long long kFewDrawnPixels = 64;

// Draws the areas of scratch->areas from scratch->drawn, a cell's rows at a
// time: every area's pieces there before the next (the rows are near in
// memory, and in its pages, where the areas one after the other are not).
void draw_areas(Canvas& target, int band_rows, CanvasScratch* scratch) {
    const int width = target.width(), height = target.height();
    const int bands = (height + band_rows - 1) / band_rows;
    const int cell_rows = band_rows * kCellBands;
    const int cell_bands = (height + cell_rows - 1) / cell_rows;
    const int columns = (width + kCellWidth - 1) / kCellWidth;
    scratch->band.resize(static_cast<std::size_t>(width) * band_rows);
    scratch->reach.clear();
    for (const DrawnOp& d : scratch->drawn) scratch->reach.push_back({d.area, paints_over(d)});
    sort_into_cells(scratch->reach, width, band_rows, 1, bands, &scratch->band_ops, &scratch->band_starts);
    const auto in_one_cell = [](const PixelRect& a) {
        return a.w < kNarrowArea && a.x / kCellWidth == (a.x + a.w - 1) / kCellWidth;
    };
    if (std::any_of(scratch->areas.begin(), scratch->areas.end(), in_one_cell))
        sort_into_cells(scratch->reach, kCellWidth, cell_rows, columns, cell_bands, &scratch->cell_ops,
                        &scratch->cell_starts);
    // Each area's pieces, (area, index of its band or its cell's rows),
    // sorted by the cell's rows they are in.
    std::vector<std::uint32_t>& starts = scratch->piece_starts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& pieces = scratch->pieces;
    const auto each_piece = [&](const PixelRect& area, auto&& visit) {
        const int rows = in_one_cell(area) ? cell_rows : band_rows;
        for (int k = area.y / rows; k <= (area.y + area.h - 1) / rows; ++k)
            visit(static_cast<std::uint32_t>(k), static_cast<std::size_t>(k * rows / cell_rows));
    };
    starts.assign(static_cast<std::size_t>(cell_bands) + 1, 0);
    for (const PixelRect& area : scratch->areas) each_piece(area, [&](std::uint32_t, std::size_t t) { ++starts[t + 1]; });
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    pieces.resize(starts.back());
    for (std::size_t n = 0; n < scratch->areas.size(); ++n)
        each_piece(scratch->areas[n], [&](std::uint32_t k, std::size_t t) {
            pieces[starts[t]++] = {static_cast<std::uint32_t>(n), k};
        });
    for (std::size_t i = starts.size() - 1; i > 0; --i) starts[i] = starts[i - 1];
    starts[0] = 0;
    for (const auto& [n, k] : pieces) {
        const PixelRect& area = scratch->areas[n];
        const int index = static_cast<int>(k);
        if (in_one_cell(area)) {
            const PixelRect rows{0, index * cell_rows, width, std::min(cell_rows, height - index * cell_rows)};
            const std::size_t cell = static_cast<std::size_t>(index) * columns + static_cast<std::size_t>(area.x / kCellWidth);
            draw_piece(target, nullptr, *scratch, scratch->cell_ops.data() + scratch->cell_starts[cell],
                       scratch->cell_starts[cell + 1] - scratch->cell_starts[cell], intersection(area, rows));
            continue;
        }
        const int top = index * band_rows;
        // The band's rows, at their own coordinates, in the scratch rows.
        Canvas band(scratch->band.data(), width, height, width, top);
        const PixelRect rows{0, top, width, std::min(band_rows, height - top)};
        const std::size_t b = k;
        draw_piece(target, area.w >= kNarrowArea ? &band : nullptr, *scratch,
                   scratch->band_ops.data() + scratch->band_starts[b],
                   scratch->band_starts[b + 1] - scratch->band_starts[b], intersection(area, rows));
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
    scratch->shown.clear();
    if (!drawable_target(width, height, 4ll * target.pitch())) return scratch->shown;
    resolve_drawings(ops, width, height, &scratch->drawn);
    // A list that does not paint its pixels afresh would blend over its own
    // last picture: only one that starts by filling the target (a frame
    // does) is drawn in parts.
    const PixelRect whole{0, 0, width, height};
    if (history->valid && history->width == width && history->height == height && starts_by_filling(ops, whole)) {
        changed_areas(history->drawn, scratch->drawn, &scratch->damage, &areas);
        // A drawn area costs the canvas a few of its pixels: only those that
        // (nearly) touch are joined, a drop's old and new place.
        merge_areas(&areas, kMostDrawnAreas, kFewDrawnPixels);
    } else {
        areas.push_back(whole);
    }
    draw_areas(target, band_rows, scratch);
    std::swap(history->drawn, scratch->drawn);
    history->width = width;
    history->height = height;
    history->valid = true;
    // The drawn areas are shown as they are while there are few enough;
    // more are joined, where their union adds few pixels (a share of the
    // window, 1024 of the first window's) and then more.
    scratch->shown = areas;
    if (scratch->shown.size() > static_cast<std::size_t>(kMostChangedAreas))
        merge_areas(&scratch->shown, kMostChangedAreas, std::max(1024ll, 1ll * width * height / 512));
    return scratch->shown;
}

}  // namespace rt
