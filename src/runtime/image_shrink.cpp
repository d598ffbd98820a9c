/*
 * Turns a strip of frames into its smaller picture while holding only two output rows of running
 * sums. Tables built at construction say which output column and row each source pixel feeds and
 * with what weight. add_row spreads a source row into the current sums and, where it straddles a
 * boundary, the next ones; once the source moves past an output row, emit turns its sums into
 * pixels. Rows must come top to bottom, frame_h_ of them, since the last one triggers the final
 * emit.
 */
#include "runtime/image_shrink.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rt {

// lround takes halves away from zero, so side 5 at 0.5 gives 3. The floor of 1 keeps later
// divisions by an output side from dividing by zero.
int scaled_side(int side, double scale) {
    return std::max(1, static_cast<int>(std::lround(side * scale)));
}

// The initialisers rely on the members' declaration order: the output sides must be set before the
// area, share tables and sums that use them. Capping each side at the source side keeps the ratio
// at 1 or more, which shares() needs. The output buffer is not owned and must last until the final
// row.
StripShrinker::StripShrinker(int frames, int frame_w, int frame_h, double scale, std::uint32_t* out)
    : frames_(frames),
      frame_w_(frame_w),
      frame_h_(frame_h),
      out_w_(std::min(frame_w, scaled_side(frame_w, scale))),
      out_h_(std::min(frame_h, scaled_side(frame_h, scale))),
      area_(static_cast<float>(static_cast<double>(frame_w) / out_w_ * frame_h / out_h_)),
      out_(out),
      columns_(shares(frame_w, out_w_)),
      rows_(shares(frame_h, out_h_)),
      current_(static_cast<std::size_t>(frames) * out_w_),
      next_(current_.size()) {
    assert(frames > 0 && frame_w > 0 && frame_h > 0);
}

// Output pixel o covers source [o * f, (o + 1) * f) with f = from / to >= 1,
// so a source pixel [i, i + 1) falls in one output pixel or across two.
std::vector<StripShrinker::Share> StripShrinker::shares(int from, int to) {
    std::vector<Share> out(static_cast<std::size_t>(from));
    // For 5 to 2, f is 2.5: source pixel 2 ends at 3, past the boundary at 2.5, so it gives half
    // to output 0 and half to output 1.
    const double f = static_cast<double>(from) / to;
    for (int i = 0; i < from; ++i) {
        Share& s = out[static_cast<std::size_t>(i)];
        s.first = std::min(to - 1, static_cast<int>(std::floor(i / f)));
        const double boundary = (s.first + 1) * f;
        // The last output pixel has no neighbour, so a boundary rounded slightly low must not
        // create a share beyond it.
        if (boundary < i + 1 && s.first + 1 < to) {
            s.first_weight = static_cast<float>(boundary - i);
            s.second_weight = static_cast<float>(i + 1 - boundary);
        }
    }
    return out;
}

void StripShrinker::accumulate(const std::uint32_t* row, float weight, std::vector<Sum>& into) const {
    if (frame_w_ == 2 * out_w_) return accumulate_pairs(row, weight, into);
    for (int frame = 0; frame < frames_; ++frame) {
        Sum* sums = into.data() + static_cast<std::size_t>(frame) * out_w_;
        const std::uint32_t* pixels = row + static_cast<std::size_t>(frame) * frame_w_;
        for (int x = 0; x < frame_w_; ++x) {
            const std::uint32_t p = pixels[x];
            const float a = static_cast<float>(p >> 24);
            if (a == 0) continue;  // adds nothing: colour counts by its alpha
            const float r = static_cast<float>((p >> 16) & 0xff) * a;
            const float g = static_cast<float>((p >> 8) & 0xff) * a;
            const float b = static_cast<float>(p & 0xff) * a;
            const Share& s = columns_[static_cast<std::size_t>(x)];
            const float w1 = s.first_weight * weight;
            Sum& first = sums[s.first];
            first.a += a * w1;
            first.r += r * w1;
            first.g += g * w1;
            first.b += b * w1;
            // For a frame's last column, first + 1 would be the next frame's sum or past the end,
            // so a zero share must not be touched.
            if (s.second_weight > 0) {
                const float w2 = s.second_weight * weight;
                Sum& second = sums[s.first + 1];
                second.a += a * w2;
                second.r += r * w2;
                second.g += g * w2;
                second.b += b * w2;
            }
        }
    }
}

// Columns halved exactly (the usual case): each output pixel sums two
// source pixels in whole numbers, weighted once.
void StripShrinker::accumulate_pairs(const std::uint32_t* row, float weight, std::vector<Sum>& into) const {
    const std::size_t pixels = into.size();
    // One loop can run across all frames because each is exactly 2 * out_w_ wide, so no pair
    // straddles two frames.
    for (std::size_t o = 0; o < pixels; ++o) {
        const std::uint32_t p = row[2 * o], q = row[2 * o + 1];
        const std::uint32_t pa = p >> 24, qa = q >> 24;
        if ((pa | qa) == 0) continue;
        Sum& s = into[o];
        s.a += static_cast<float>(pa + qa) * weight;
        s.r += static_cast<float>(((p >> 16) & 0xff) * pa + ((q >> 16) & 0xff) * qa) * weight;
        s.g += static_cast<float>(((p >> 8) & 0xff) * pa + ((q >> 8) & 0xff) * qa) * weight;
        s.b += static_cast<float>((p & 0xff) * pa + (q & 0xff) * qa) * weight;
    }
}

// Alpha is averaged over the area, colour over the summed alpha. One opaque pixel with red 200
// among three clear ones gives alpha 255 / 4, rounded to 64, and red still 200.
void StripShrinker::emit(int out_row, std::vector<Sum>& sums) {
    // Rounds a value in [0, 255 + a little]: adding a half and truncating is
    // lround for values that are not negative, without a library call.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::min(v + 0.5f, 255.0f)); };
    const float per_area = 1.0f / area_;
    std::uint32_t* out = out_ + static_cast<std::size_t>(out_row) * sums.size();
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const Sum& s = sums[i];
        if (s.a <= 0) {
            out[i] = 0;
        } else {
            const float per_alpha = 1.0f / s.a;
            out[i] = byte(s.a * per_area) << 24 | byte(s.r * per_alpha) << 16 | byte(s.g * per_alpha) << 8 |
                     byte(s.b * per_alpha);
        }
    }
    // Cleared sums are needed because add_row swaps this vector in as the next row's.
    std::fill(sums.begin(), sums.end(), Sum{});
}

void StripShrinker::add_row(const std::uint32_t* row) {
    assert(row_ < frame_h_);
    const Share& s = rows_[static_cast<std::size_t>(row_)];
    // With a ratio of at least 1, the output row advances by at most one per source row, so one
    // emit and one swap are enough.
    if (s.first > current_row_) {
        emit(current_row_, current_);
        std::swap(current_, next_);
        current_row_ = s.first;
    }
    accumulate(row, s.first_weight, current_);
    if (s.second_weight > 0) accumulate(row, s.second_weight, next_);
    if (++row_ == frame_h_) emit(current_row_, current_);
}

}  // namespace rt
