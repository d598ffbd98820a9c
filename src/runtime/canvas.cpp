#include "runtime/canvas.h"

#include <algorithm>
#include <cassert>
#include <atomic>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

// Two channels at once, as 0x00XX00YY: each times f / 255, rounded (exact
// for every 8-bit pair).
inline std::uint32_t mul_pairs(std::uint32_t pairs, std::uint32_t f) {
    // Each 16-bit half holds at most 255 * 255 + 128 = 65153, so nothing carries into the upper
    // channel. For 200 and f = 128: 25600 + 128 = 25728, adding 25728 >> 8 = 100 makes 25828, and
    // the last shift gives 100.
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
        // A white tint makes r, g and b equal to alpha, so one factor serves the whole pixel.
        // Otherwise, with a tint red of 128 and an alpha of 128, r is 64, and an opaque white
        // pixel comes out with alpha 128 and red 64.
        if (fade_only) return scaled(p, alpha);
        return byte_times(p >> 24, alpha) << 24 | byte_times((p >> 16) & 0xff, r) << 16 |
               byte_times((p >> 8) & 0xff, g) << 8 | byte_times(p & 0xff, b);
    }
};

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, with the same arithmetic as the
// scalar path (so the same bits): colour times factor / 255 rounded, then
// src + dst * (255 - src alpha) / 255. The look's factors are put in lanes
// once per copy.
struct Lanes {
    __m128i factor;
    bool plain;

    explicit Lanes(const Look& look) : plain(look.plain) {
        const auto lane = [](std::uint32_t v) { return static_cast<short>(v); };
        // Lanes in memory order: B G R A of one pixel, then the next.
        factor = _mm_set_epi16(lane(look.alpha), lane(look.r), lane(look.g), lane(look.b), lane(look.alpha),
                               lane(look.r), lane(look.g), lane(look.b));
    }
};

inline __m128i times(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four source pixels through the look and over four of the row.
inline __m128i over4(__m128i src, __m128i dst, const Lanes& lanes) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
    if (!lanes.plain) {
        lo = times(lo, lanes.factor);
        hi = times(hi, lanes.factor);
    }
    const __m128i keep_lo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
    const __m128i keep_hi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
    const __m128i out_lo = _mm_add_epi16(lo, times(_mm_unpacklo_epi8(dst, zero), keep_lo));
    const __m128i out_hi = _mm_add_epi16(hi, times(_mm_unpackhi_epi8(dst, zero), keep_hi));
    return _mm_packus_epi16(out_lo, out_hi);
}

inline bool all_clear(__m128i src) {
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha_bits), _mm_setzero_si128())) == 0xffff;
}

inline bool all_opaque(__m128i src) {
    const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alpha_bits), alpha_bits)) == 0xffff;
}

inline __m128i load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// One to three pixels into the low lanes (the others clear), reading none
// past them; and back.
inline __m128i load_few(const std::uint32_t* p, int n) {
    const __m128i two = n >= 2 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : _mm_cvtsi32_si128(static_cast<int>(p[0]));
    return n == 3 ? _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int>(p[2]))) : two;
}

inline void store_few(std::uint32_t* p, __m128i v, int n) {
    if (n == 1) {
        p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n == 3) p[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v)));
}
#else
struct Lanes {
    explicit Lanes(const Look&) {}
};
#endif

// One row of `n` source pixels from `from`, left to right, over `to`,
// through the look.
inline void blend_forward(const std::uint32_t* from, std::uint32_t* to, int n, [[maybe_unused]] const Look& look,
                          [[maybe_unused]] const Lanes& lanes) {
#if defined(__SSE2__)
    if (n < 4) {
        if (n > 0) store_few(to, over4(load_few(from, n), load_few(to, n), lanes), n);
        return;
    }
    // A row that is not a whole number of fours ends with the last four,
    // which overlap the four before: blended from the row's pixels as they
    // were, read before any is stored, so overlapped pixels get the same
    // value twice.
    const __m128i last_src = load4(from + n - 4), last_dst = load4(to + n - 4);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i src = load4(from + i);
        if (all_clear(src)) continue;  // four clear pixels leave the row as it is
        // Four opaque pixels, drawn plain, are the row's now.
        store4(to + i, lanes.plain && all_opaque(src) ? src : over4(src, load4(to + i), lanes));
    }
    if (i < n && !all_clear(last_src)) store4(to + n - 4, over4(last_src, last_dst, lanes));
#else
    for (int i = 0; i < n; ++i) put(look(from[i]), to + i);
#endif
}

// The same row mirrored: source pixels from `from` leftwards.
void blend_backward(const std::uint32_t* from, std::uint32_t* to, int n, const Look& look,
                    [[maybe_unused]] const Lanes& lanes) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_shuffle_epi32(load4(from - i - 3), 0x1B);
        if (all_clear(src)) continue;
        store4(to + i, over4(src, load4(to + i), lanes));
    }
#endif
    for (; i < n; ++i) put(look(from[-i]), to + i);
}

void fill_row(std::uint32_t* to, int n, std::uint32_t p) {
    int i = 0;
#if defined(__SSE2__)
    if (n >= 4) {
        // The last four overlap the four before when n is not a multiple.
        const __m128i four = _mm_set1_epi32(static_cast<int>(p));
        for (; i + 4 <= n; i += 4) store4(to + i, four);
        if (i < n) store4(to + n - 4, four);
        return;
    }
#endif
    for (; i < n; ++i) to[i] = p;
}

// A short row copied as it is: in registers up to eight pixels (the last
// four overlapping), else by memcpy.
inline void copy_row(std::uint32_t* to, const std::uint32_t* from, int n) {
#if defined(__SSE2__)
    if (n <= 8) {
        if (n < 4) {
            if (n > 0) store_few(to, load_few(from, n), n);
            return;
        }
        const __m128i first = load4(from), last = load4(from + n - 4);
        store4(to, first);
        store4(to + n - 4, last);
        return;
    }
#endif
    std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof *to);
}

// Between two pixels, `f` of the way (0..256) from p to q.
inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    // The weights add up to 256, so a channel sum is at most 65280 and stays in its 16 bits, and
    // two equal pixels give the same pixel back. The result is cut, not rounded: halfway from 0 to
    // 255 (f = 128) gives 127.
    const std::uint32_t g = 256 - f;
    const std::uint32_t lo = ((p & 0x00ff00ffu) * g + (q & 0x00ff00ffu) * f) >> 8 & 0x00ff00ffu;
    const std::uint32_t hi = (((p >> 8) & 0x00ff00ffu) * g + ((q >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return lo | hi;
}

std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> serial{0};
    // Counts from 1, leaving 0 for an image that was given no serial. Atomic, so images made on
    // several threads at once get different numbers.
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
            // scaled() also multiplies the alpha byte by itself, so the old alpha is put back:
            // 0x80ff0000 becomes 0x80800000. A pixel with alpha 0 becomes 0 in full.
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
    // One entry more than there are rows, so the last row has an end too. It also keeps the vector
    // non-empty for an all-clear image, which copy() must tell apart from an image without runs.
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
            // clear counts the clear pixels from end on. Seven of them before a visible one are
            // taken into the run, eight end it: visible columns 0, 1 and 9 give [0, 10), while 0,
            // 1 and 10 give [0, 2) and [10, 11).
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

PixelRect intersection(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool drawable_target(long long width, long long height, long long pitch_bytes) {
    constexpr long long kMostBytes = std::numeric_limits<int>::max();
    return width > 0 && height > 0 && pitch_bytes % 4 == 0 && pitch_bytes >= width * 4 &&
           pitch_bytes <= kMostBytes && height * pitch_bytes <= kMostBytes;
}

Canvas::Canvas(std::uint32_t* pixels, int width, int height, int pitch, int first_row)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), first_row_(first_row), clip_{0, 0, width, height} {
    assert(pitch >= width);
}

void Canvas::set_clip(PixelRect clip) {
    const int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
    // Replaces the clip instead of narrowing the last one. A rectangle wholly outside the canvas
    // ends up with a width or height of 0, for which clipped() returns false.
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
        fill_row(pixel(r.x, y), r.w, p);
    }
}

void Canvas::blend_rect(PixelRect r, Color c, std::uint8_t alpha) {
    if (alpha == 255) return fill(r, c);
    if (alpha == 0 || !clipped(&r)) return;
    const std::uint32_t p = std::uint32_t{alpha} << 24 | byte_times(c.r, alpha) << 16 | byte_times(c.g, alpha) << 8 |
                            byte_times(c.b, alpha);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = pixel(r.x, y);
        for (int x = 0; x < r.w; ++x) row[x] = over(p, row[x]);
    }
}

void Canvas::copy(const PixelImage& image, PixelRect src, int x, int y, const ImageLook& look) {
    PixelRect dst{x, y, src.w, src.h};
    if (look.alpha == 0 || !clipped(&dst)) return;
    assert(src.x >= 0 && src.y >= 0 && src.x + src.w <= image.width && src.y + src.h <= image.height);
    const Look apply(look);
    const Lanes lanes(apply);
    // The source columns drawn, [lo, hi): mirrored, column c lands at
    // hi - 1 - c of the clipped area, else at c - lo.
    const int lo = look.mirror_x ? src.x + src.w - (dst.x - x) - dst.w : src.x + (dst.x - x);
    const int hi = lo + dst.w;
    const bool straight = apply.plain && image.opaque && !look.mirror_x;
    const bool by_runs = !image.row_runs.empty();
    // Source row of the first row drawn, and the step to the next.
    const int first_y = look.mirror_y ? src.y + src.h - 1 - (dst.y - y) : src.y + (dst.y - y);
    const int step_y = look.mirror_y ? -1 : 1;
    std::uint32_t* to = pixel(dst.x, dst.y);
    for (int row = 0, from_y = first_y; row < dst.h; ++row, from_y += step_y, to += pitch_) {
        const std::uint32_t* from = image.pixels.data() + static_cast<std::ptrdiff_t>(from_y) * image.width;
        if (straight) {
            copy_row(to, from + lo, dst.w);
            continue;
        }
        auto part = [&](int a, int b) {
            if (look.mirror_x) {
                blend_backward(from + b - 1, to + (hi - b), b - a, apply, lanes);
            } else {
                blend_forward(from + a, to + (a - lo), b - a, apply, lanes);
            }
        };
        if (!by_runs) {
            part(lo, hi);
            continue;
        }
        const auto first = image.row_runs[static_cast<std::size_t>(from_y)];
        const auto last = image.row_runs[static_cast<std::size_t>(from_y) + 1];
        for (auto r = first; r < last; ++r) {
            const auto [begin, end] = image.runs[r];
            const int a = std::max(begin, lo), b = std::min(end, hi);
            if (a < b) part(a, b);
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
    // Each column's two source columns and the weight between them, worked
    // out once for every row, a stretch of columns at a time.
    constexpr int kStretch = 256;
    int left[kStretch], right[kStretch];
    std::uint32_t weight[kStretch];
    for (int first = 0; first < dst.w; first += kStretch) {
        const int columns = std::min(kStretch, dst.w - first);
        for (int col = 0; col < columns; ++col) {
            const int j = dst.x - whole.x + first + col;
            const long long u = std::clamp(centre(look.mirror_x ? whole.w - 1 - j : j, step_x), 0ll, most_x);
            left[col] = static_cast<int>(u >> 16);
            right[col] = std::min(left[col] + 1, src.w - 1);
            weight[col] = static_cast<std::uint32_t>((u >> 8) & 0xff);
        }
        for (int row = 0; row < dst.h; ++row) {
            const int i = dst.y - whole.y + row;
            long long v = std::clamp(centre(look.mirror_y ? whole.h - 1 - i : i, step_y), 0ll, most_y);
            const int y0 = static_cast<int>(v >> 16);
            const int y1 = std::min(y0 + 1, src.h - 1);
            const auto fy = static_cast<std::uint32_t>((v >> 8) & 0xff);
            const std::uint32_t* top =
                image.pixels.data() + static_cast<std::ptrdiff_t>(src.y + y0) * image.width + src.x;
            const std::uint32_t* bottom =
                image.pixels.data() + static_cast<std::ptrdiff_t>(src.y + y1) * image.width + src.x;
            std::uint32_t* to = pixel(dst.x + first, dst.y + row);
            for (int col = 0; col < columns; ++col) {
                const int x0 = left[col], x1 = right[col];
                const std::uint32_t fx = weight[col];
                const std::uint32_t p = lerp(lerp(top[x0], top[x1], fx), lerp(bottom[x0], bottom[x1], fx), fy);
                put(apply(p), to + col);
            }
        }
    }
}

PixelImage Canvas::scaled(const PixelImage& image, PixelRect src, int w, int h) {
    PixelImage out;
    out.width = w;
    out.height = h;
    out.serial = next_serial();
    out.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    Canvas canvas(out.pixels.data(), w, h, w);
    canvas.copy_scaled(image, src, {0, 0, w, h}, ImageLook{});
    // Judged from the result, since a part of a translucent image may itself be opaque. copy() can
    // then take its memcpy path.
    out.opaque = std::all_of(out.pixels.begin(), out.pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
    out.find_runs();
    return out;
}

}  // namespace rt
