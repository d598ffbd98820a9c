#include "runtime/canvas.h"

#include <algorithm>
#include <cassert>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

// Two channels at once, as 0x00XX00YY: each times f / 255, rounded (exact
// for every 8-bit pair).
inline std::uint32_t mul_pairs(std::uint32_t pairs, std::uint32_t f) {
    const std::uint32_t t = pairs * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Every channel times f / 255.
inline std::uint32_t scaled(std::uint32_t p, std::uint32_t f) {
    return mul_pairs(p & 0x00ff00ffu, f) | mul_pairs((p >> 8) & 0x00ff00ffu, f) << 8;
}

// A premultiplied pixel over another. Channels cannot overflow: each colour
// is at most its alpha.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) { return src + scaled(dst, 255 - (src >> 24)); }

inline void put(std::uint32_t src, std::uint32_t* dst) {
    const std::uint32_t a = src >> 24;
    if (a == 255) {
        *dst = src;
    } else if (a != 0) {
        *dst = over(src, *dst);
    }
}

inline std::uint32_t byte_times(std::uint32_t v, std::uint32_t f) { return (v * f + 128 + ((v * f + 128) >> 8)) >> 8; }

// Applies a tint and fade to premultiplied pixels: alpha times `alpha`, each
// colour times tint * alpha (so a colour stays at most its alpha).
struct Look {
    std::uint32_t alpha, r, g, b;
    bool plain, fade_only;

    explicit Look(const ImageLook& look)
        : alpha(look.alpha),
          r(byte_times(look.tint.r, look.alpha)),
          g(byte_times(look.tint.g, look.alpha)),
          b(byte_times(look.tint.b, look.alpha)),
          plain(look.alpha == 255 && look.tint == kWhite),
          fade_only(look.tint == kWhite) {}

    std::uint32_t operator()(std::uint32_t p) const {
        if (plain) return p;
        if (fade_only) return scaled(p, alpha);
        return byte_times(p >> 24, alpha) << 24 | byte_times((p >> 16) & 0xff, r) << 16 |
               byte_times((p >> 8) & 0xff, g) << 8 | byte_times(p & 0xff, b);
    }
};

// One row of `n` source pixels (every `step`-th, from `from`: -1 runs
// backwards for a mirrored copy) over `to`, through the look.
void blend_row(const std::uint32_t* from, int step, std::uint32_t* to, int n, const Look& look) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes, with the same arithmetic as the
    // scalar path (so the same bits): colour times factor / 255 rounded,
    // then src + dst * (255 - src alpha) / 255.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
    // Lanes in memory order: B G R A of one pixel, then the next.
    const __m128i factor = _mm_set_epi16(lane(look.alpha), lane(look.r), lane(look.g), lane(look.b), lane(look.alpha),
                                         lane(look.r), lane(look.g), lane(look.b));
    const auto times = [&](__m128i x, __m128i f) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i src;
        if (step == 1) {
            src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        } else {
            src = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from - i - 3)), 0x1B);
        }
        // Four clear pixels leave the row as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha_bits), zero)) == 0xffff) continue;
        __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
        if (!look.plain) {
            lo = times(lo, factor);
            hi = times(hi, factor);
        }
        const __m128i keep_lo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
        const __m128i keep_hi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i out_lo = _mm_add_epi16(lo, times(_mm_unpacklo_epi8(dst, zero), keep_lo));
        const __m128i out_hi = _mm_add_epi16(hi, times(_mm_unpackhi_epi8(dst, zero), keep_hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(out_lo, out_hi));
    }
#endif
    for (; i < n; ++i) put(look(from[i * step]), to + i);
}

void fill_row(std::uint32_t* to, int n, std::uint32_t p) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(p));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), four);
#endif
    for (; i < n; ++i) to[i] = p;
}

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

// Between two pixels, `f` of the way (0..256) from p to q.
inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t lo = ((p & 0x00ff00ffu) * g + (q & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
    const std::uint32_t hi = (((p >> 8) & 0x00ff00ffu) * g + ((q >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return lo | hi;
}

std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

PixelImage PixelImage::premultiplied(int width, int height, std::vector<std::uint32_t> straight) {
    PixelImage image;
    image.serial = next_serial();
    image.width = width;
    image.height = height;
    image.opaque = true;
    for (std::uint32_t& p : straight) {
        const std::uint32_t a = p >> 24;
        if (a != 255) {
            image.opaque = false;
            p = a << 24 | (scaled(p, a) & 0x00ffffffu);
        }
    }
    image.pixels = std::move(straight);
    image.find_runs();
    return image;
}

void PixelImage::find_runs() {
    // A gap this short costs less to blend through than to end a run at.
    constexpr int kShortGap = 8;
    row_runs.assign(static_cast<std::size_t>(height) + 1, 0);
    runs.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
        row_runs[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runs.size());
        for (int x = 0; x < width;) {
            if (row[x] >> 24 == 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            for (int clear = 0; end + clear < width && clear < kShortGap;) {
                if (row[end + clear] >> 24 == 0) {
                    ++clear;
                } else {
                    end += clear + 1;
                    clear = 0;
                }
            }
            runs.emplace_back(x, end);
            x = end;
        }
    }
    row_runs[static_cast<std::size_t>(height)] = static_cast<std::uint32_t>(runs.size());
}

Canvas::Canvas(std::uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), clip_{0, 0, width, height} {
    assert(pitch >= width);
}

void Canvas::set_clip(PixelRect clip) {
    const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
    const int x1 = std::min(clip.x + clip.w, width_), y1 = std::min(clip.y + clip.h, height_);
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Canvas::clipped(PixelRect* r) const {
    const int x0 = std::max(r->x, clip_.x), y0 = std::max(r->y, clip_.y);
    const int x1 = std::min(r->x + r->w, clip_.x + clip_.w), y1 = std::min(r->y + r->h, clip_.y + clip_.h);
    if (x1 <= x0 || y1 <= y0) return false;
    *r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void Canvas::fill(PixelRect r, Color c) {
    if (!clipped(&r)) return;
    const std::uint32_t p = 0xff000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    for (int y = r.y; y < r.y + r.h; ++y) {
        fill_row(at(r.x, y), r.w, p);
    }
}

void Canvas::blend_rect(PixelRect r, Color c, std::uint8_t alpha) {
    if (alpha == 255) return fill(r, c);
    if (alpha == 0 || !clipped(&r)) return;
    const std::uint32_t p = std::uint32_t{alpha} << 24 | byte_times(c.r, alpha) << 16 | byte_times(c.g, alpha) << 8 |
                            byte_times(c.b, alpha);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = at(r.x, y);
        for (int x = 0; x < r.w; ++x) row[x] = over(p, row[x]);
    }
}

void Canvas::copy(const PixelImage& image, PixelRect src, int x, int y, const ImageLook& look) {
    PixelRect dst{x, y, src.w, src.h};
    if (look.alpha == 0 || !clipped(&dst)) return;
    assert(src.x >= 0 && src.y >= 0 && src.x + src.w <= image.width && src.y + src.h <= image.height);
    const Look apply(look);
    // The source columns drawn, [lo, hi): mirrored, column c lands at
    // hi - 1 - c of the clipped area, else at c - lo.
    const int lo = look.mirror_x ? src.x + src.w - (dst.x - x) - dst.w : src.x + (dst.x - x);
    const int hi = lo + dst.w;
    const bool by_runs = !image.row_runs.empty();
    for (int row = 0; row < dst.h; ++row) {
        const int from_y = look.mirror_y ? src.y + src.h - 1 - (dst.y - y) - row : src.y + (dst.y - y) + row;
        const std::uint32_t* from = image.pixels.data() + static_cast<std::ptrdiff_t>(from_y) * image.width;
        std::uint32_t* to = at(dst.x, dst.y + row);
        auto part = [&](int a, int b) {
            if (look.mirror_x) {
                blend_row(from + b - 1, -1, to + (hi - b), b - a, apply);
            } else {
                blend_row(from + a, 1, to + (a - lo), b - a, apply);
            }
        };
        if (apply.plain && image.opaque && !look.mirror_x) {
            std::memcpy(to, from + lo, static_cast<std::size_t>(dst.w) * sizeof *to);
        } else if (!by_runs) {
            part(lo, hi);
        } else {
            const auto first = image.row_runs[static_cast<std::size_t>(from_y)];
            const auto last = image.row_runs[static_cast<std::size_t>(from_y) + 1];
            for (auto r = first; r < last; ++r) {
                const auto [begin, end] = image.runs[r];
                const int a = std::max(begin, lo), b = std::min(end, hi);
                if (a < b) part(a, b);
            }
        }
    }
}

void Canvas::copy_scaled(const PixelImage& image, PixelRect src, PixelRect dst, const ImageLook& look) {
    const PixelRect whole = dst;
    if (look.alpha == 0 || src.w <= 0 || src.h <= 0 || !clipped(&dst)) return;
    assert(src.x >= 0 && src.y >= 0 && src.x + src.w <= image.width && src.y + src.h <= image.height);
    const Look apply(look);
    // Source positions in 16.16 fixed point: a pixel's centre maps to
    // (i + 0.5) * src / dst - 0.5 of the source, mirrored when asked.
    const long long step_x = (static_cast<long long>(src.w) << 16) / whole.w;
    const long long step_y = (static_cast<long long>(src.h) << 16) / whole.h;
    auto centre = [](int i, long long step) { return (2 * i + 1) * step / 2 - (1 << 15); };
    const long long most_x = static_cast<long long>(src.w - 1) << 16, most_y = static_cast<long long>(src.h - 1) << 16;
    for (int row = 0; row < dst.h; ++row) {
        const int i = dst.y - whole.y + row;
        long long v = std::clamp(centre(look.mirror_y ? whole.h - 1 - i : i, step_y), 0ll, most_y);
        const int y0 = static_cast<int>(v >> 16);
        const int y1 = std::min(y0 + 1, src.h - 1);
        const auto fy = static_cast<std::uint32_t>((v >> 8) & 0xff);
        const std::uint32_t* top = image.pixels.data() + static_cast<std::ptrdiff_t>(src.y + y0) * image.width + src.x;
        const std::uint32_t* bottom = image.pixels.data() + static_cast<std::ptrdiff_t>(src.y + y1) * image.width + src.x;
        std::uint32_t* to = at(dst.x, dst.y + row);
        for (int col = 0; col < dst.w; ++col) {
            const int j = dst.x - whole.x + col;
            const long long u = std::clamp(centre(look.mirror_x ? whole.w - 1 - j : j, step_x), 0ll, most_x);
            const int x0 = static_cast<int>(u >> 16);
            const int x1 = std::min(x0 + 1, src.w - 1);
            const auto fx = static_cast<std::uint32_t>((u >> 8) & 0xff);
            const std::uint32_t p = lerp(lerp(top[x0], top[x1], fx), lerp(bottom[x0], bottom[x1], fx), fy);
            put(apply(p), to + col);
        }
    }
}

namespace {

// Whether the first drawing of the list is a fill over all of `area`,
// within the clip it is drawn with.
bool starts_by_filling(const std::vector<CanvasOp>& ops, PixelRect area) {
    PixelRect clip{area.x, area.y, 1 << 30, 1 << 30};
    clip.x = clip.y = -(1 << 29);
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
            first_column = op.dst.x <= 0 ? 0 : op.dst.x / Canvas::kTileColumns;
            last_column = std::min(columns - 1, (op.dst.x + op.dst.w - 1) / Canvas::kTileColumns);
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

int Canvas::draw(const std::vector<CanvasOp>& ops, int band_rows, CanvasScratch* scratch,
                 std::vector<std::uint64_t>* prints) {
    assert(band_rows > 0);
    scratch->band.resize(static_cast<std::size_t>(width_) * band_rows);
    const int bands = (height_ + band_rows - 1) / band_rows;
    const int columns = (width_ + kTileColumns - 1) / kTileColumns;
    sort_into_bands(ops, band_rows, bands, scratch);
    std::vector<std::uint64_t>& now = scratch->prints;
    if (prints) tile_prints(ops, band_rows, bands, columns, now);
    // A list that does not paint its pixels afresh would blend over its own
    // last picture: only one that starts by filling the canvas (a frame
    // does) may leave tiles as they are.
    const bool compare = prints && prints->size() == now.size() && starts_by_filling(ops, {0, 0, width_, height_});
    auto changed = [&](int band, int column) {
        const std::size_t i = static_cast<std::size_t>(band) * columns + column;
        return !compare || (*prints)[i] != now[i];
    };
    int drawn = 0;
    for (int band_index = 0; band_index < bands; ++band_index) {
        const int top = band_index * band_rows, bottom = std::min(height_, top + band_rows);
        // Each run of changed tiles of the band is drawn as one area.
        for (int first = 0; first < columns;) {
            if (!changed(band_index, first)) {
                ++first;
                continue;
            }
            int end = first + 1;
            while (end < columns && changed(band_index, end)) ++end;
            drawn += end - first;
            const int left = first * kTileColumns, right = std::min(width_, end * kTileColumns);
            first = end;
            const PixelRect area{left, top, right - left, bottom - top};
            // The area's rows, at their own coordinates, in the scratch rows.
            Canvas band(scratch->band.data(), width_, height_, width_);
            band.first_row_ = top;
            auto area_clip = [&](PixelRect r) {
                const int x0 = std::max(r.x, left), x1 = std::min(r.x + r.w, right);
                const int y0 = std::max(r.y, top), y1 = std::min(r.y + r.h, bottom);
                band.set_clip({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
            };
            area_clip({0, 0, width_, height_});
            const auto row_bytes = static_cast<std::size_t>(area.w) * 4;
            // What is not drawn over keeps the frame's pixels, unless the list
            // starts by filling the whole area (a frame's background does).
            if (!starts_by_filling(ops, area)) {
                for (int y = top; y < bottom; ++y) std::memcpy(band.at(left, y), at(left, y), row_bytes);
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
            for (int y = top; y < bottom; ++y) stream_row(band.at(left, y), at(left, y), area.w);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed rows are in the frame before it is shown
#endif
    if (prints) std::swap(*prints, now);
    return drawn;
}

PixelImage Canvas::scaled(const PixelImage& image, PixelRect src, int w, int h) {
    PixelImage out;
    out.width = w;
    out.height = h;
    out.serial = next_serial();
    out.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    Canvas canvas(out.pixels.data(), w, h, w);
    canvas.copy_scaled(image, src, {0, 0, w, h}, ImageLook{});
    out.opaque = std::all_of(out.pixels.begin(), out.pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
    out.find_runs();
    return out;
}

}  // namespace rt
