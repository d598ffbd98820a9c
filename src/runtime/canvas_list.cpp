#include "runtime/canvas_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

// A finished band's row into the frame, written past the cache: nothing
// reads it again this frame, and its lines need not be fetched first.
void stream_row(const std::uint32_t* from, std::uint32_t* to, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i < n && (reinterpret_cast<std::uintptr_t>(to + i) & 15) != 0; ++i) to[i] = from[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
    for (; i < n; ++i) to[i] = from[i];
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
        auto covers = [&](PixelRect r) {
            return r.x <= area.x && r.y <= area.y && r.x + r.w >= area.x + area.w && r.y + r.h >= area.y + area.h;
        };
        return op.kind == CanvasOp::Kind::fill && covers(op.dst) && covers(clip);
    }
    return false;
}

// The bands an op draws in (a clip holds for all of them).
void bands_of(const CanvasOp& op, int band_rows, int bands, int* first, int* last) {
    *first = 0;
    *last = bands - 1;
    if (op.kind == CanvasOp::Kind::clip) return;
    if (op.dst.h <= 0 || op.dst.w <= 0) {
        *last = -1;
        return;
    }
    *first = op.dst.y <= 0 ? 0 : op.dst.y / band_rows;
    *last = std::min(bands - 1, (op.dst.y + op.dst.h - 1) / band_rows);
}

// Prints of the tiles (kTileColumns wide, a band high) a list draws: every
// field that decides a pixel of an op, mixed into each tile the op reaches
// (a clip into every tile).
void tile_prints(const std::vector<CanvasOp>& ops, int band_rows, int bands, int columns,
                 std::vector<std::uint64_t>& prints) {
    prints.assign(static_cast<std::size_t>(bands) * static_cast<std::size_t>(columns), 0xcbf29ce484222325ull);
    auto pair = [](int a, int b) { return std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b); };
    for (const CanvasOp& op : ops) {
        const std::uint64_t words[] = {
            pair(static_cast<int>(op.kind), op.alpha),
            pair(op.dst.x, op.dst.y),
            pair(op.dst.w, op.dst.h),
            op.image ? op.image->serial : 0,
            pair(op.src.x, op.src.y),
            pair(op.src.w, op.src.h),
            pair(op.look.alpha | op.look.mirror_x << 8 | op.look.mirror_y << 9,
                 op.look.tint.r << 16 | op.look.tint.g << 8 | op.look.tint.b),
            pair(0, op.color.r << 16 | op.color.g << 8 | op.color.b),
        };
        int first_row = 0, last_row = 0, first_column = 0, last_column = columns - 1;
        bands_of(op, band_rows, bands, &first_row, &last_row);
        if (op.kind != CanvasOp::Kind::clip) {
            first_column = op.dst.x <= 0 ? 0 : op.dst.x / kTileColumns;
            last_column = std::min(columns - 1, (op.dst.x + op.dst.w - 1) / kTileColumns);
        }
        for (int r = first_row; r <= last_row; ++r) {
            for (int c = first_column; c <= last_column; ++c) {
                std::uint64_t& h = prints[static_cast<std::size_t>(r) * columns + c];
                for (std::uint64_t w : words) h = (h ^ w) * 0x100000001b3ull;
            }
        }
    }
}

// Each band's ops in order, sorted into `scratch` by counting.
void sort_into_bands(const std::vector<CanvasOp>& ops, int band_rows, int bands, CanvasScratch* scratch) {
    auto& starts = scratch->band_starts;
    starts.assign(static_cast<std::size_t>(bands) + 1, 0);
    int first = 0, last = 0;
    for (const CanvasOp& op : ops) {
        bands_of(op, band_rows, bands, &first, &last);
        for (int b = first; b <= last; ++b) ++starts[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    scratch->band_ops.resize(starts.back());
    std::vector<std::uint32_t>& at = scratch->band_ops;
    // Fills each band's part from its start, keeping the ops' order; the
    // starts are put back after.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        bands_of(ops[i], band_rows, bands, &first, &last);
        for (int b = first; b <= last; ++b) at[starts[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t b = starts.size() - 1; b > 0; --b) starts[b] = starts[b - 1];
    starts[0] = 0;
}

}  // namespace

int draw_in_bands(Canvas target, const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch,
                  std::vector<std::uint64_t>* prints) {
    const int width = target.width(), height = target.height();
    assert(band_rows > 0);
    if (!drawable_target(width, height, 4ll * target.pitch())) return 0;
    scratch->band.resize(static_cast<std::size_t>(width) * band_rows);
    const int bands = (height + band_rows - 1) / band_rows;
    const int columns = (width + kTileColumns - 1) / kTileColumns;
    sort_into_bands(ops, band_rows, bands, scratch);
    std::vector<std::uint64_t>& now = scratch->prints;
    if (prints) tile_prints(ops, band_rows, bands, columns, now);
    // A list that does not paint its pixels afresh would blend over its own
    // last picture: only one that starts by filling the canvas (a frame
    // does) may leave tiles as they are.
    const bool compare = prints && prints->size() == now.size() && starts_by_filling(ops, {0, 0, width, height});
    auto changed = [&](int band, int column) {
        const std::size_t i = static_cast<std::size_t>(band) * columns + column;
        return !compare || (*prints)[i] != now[i];
    };
    int drawn = 0;
    for (int band_index = 0; band_index < bands; ++band_index) {
        const int top = band_index * band_rows, bottom = std::min(height, top + band_rows);
        // Each run of changed tiles of the band is drawn as one area.
        for (int first = 0; first < columns;) {
            if (!changed(band_index, first)) {
                ++first;
                continue;
            }
            int end = first + 1;
            while (end < columns && changed(band_index, end)) ++end;
            drawn += end - first;
            const int left = first * kTileColumns, right = std::min(width, end * kTileColumns);
            first = end;
            const PixelRect area{left, top, right - left, bottom - top};
            // The area's rows, at their own coordinates, in the scratch rows.
            Canvas band(scratch->band.data(), width, height, width, top);
            auto area_clip = [&](PixelRect r) {
                const int x0 = std::max(r.x, left), x1 = std::min(r.x + r.w, right);
                const int y0 = std::max(r.y, top), y1 = std::min(r.y + r.h, bottom);
                band.set_clip({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
            };
            area_clip({0, 0, width, height});
            const auto row_bytes = static_cast<std::size_t>(area.w) * 4;
            // What is not drawn over keeps the frame's pixels, unless the list
            // starts by filling the whole area (a frame's background does).
            if (!starts_by_filling(ops, area)) {
                for (int y = top; y < bottom; ++y) std::memcpy(band.pixel(left, y), target.pixel(left, y), row_bytes);
            }
            const std::uint32_t* in_band = scratch->band_ops.data();
            for (auto i = scratch->band_starts[static_cast<std::size_t>(band_index)];
                 i < scratch->band_starts[static_cast<std::size_t>(band_index) + 1]; ++i) {
                const CanvasOp& op = ops[in_band[i]];
                if (op.kind == CanvasOp::Kind::clip) {
                    area_clip(op.dst);
                    continue;
                }
                if (op.dst.y >= bottom || op.dst.y + op.dst.h <= top || op.dst.x >= right || op.dst.x + op.dst.w <= left)
                    continue;  // not in this area
                switch (op.kind) {
                    case CanvasOp::Kind::fill: band.fill(op.dst, op.color); break;
                    case CanvasOp::Kind::blend: band.blend_rect(op.dst, op.color, op.alpha); break;
                    case CanvasOp::Kind::copy: band.copy(*op.image, op.src, op.dst.x, op.dst.y, op.look); break;
                    case CanvasOp::Kind::copy_scaled: band.copy_scaled(*op.image, op.src, op.dst, op.look); break;
                    case CanvasOp::Kind::clip: break;
                }
            }
            for (int y = top; y < bottom; ++y) stream_row(band.pixel(left, y), target.pixel(left, y), area.w);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed rows are in the frame before it is shown
#endif
    if (prints) std::swap(*prints, now);
    return drawn;
}

}  // namespace rt
