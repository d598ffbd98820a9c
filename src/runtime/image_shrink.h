// Shrinks a strip of equal frames (a sprite image) to a smaller scale, row
// by row as a decoder gives them, so that only the small picture is ever
// held whole. Each frame is shrunk on its own (no pixel of one frame bleeds
// into the next) by averaging the area each output pixel covers, colour
// weighted by alpha so that clear pixels do not darken the edges.
//
// Pixels are 32-bit with alpha in the top byte (ARGB8888 as a number).
#pragma once
#include <cstdint>
#include <vector>

namespace rt {

// A frame side drawn at `scale` (0 < scale <= 1): rounded, at least 1.
int scaled_side(int side, double scale);

class StripShrinker {
public:
    // `out` holds frames * scaled_side(frame_w) by scaled_side(frame_h)
    // pixels and is filled as the rows come.
    StripShrinker(int frames, int frame_w, int frame_h, double scale, std::uint32_t* out);

    int out_frame_w() const { return out_w_; }
    int out_h() const { return out_h_; }

    // The source rows in order, each frames * frame_w pixels; the last one
    // completes the picture.
    void add_row(const std::uint32_t* row);

private:
    struct Share {  // a source pixel's part in one or two output pixels
        int first = 0;
        float first_weight = 1, second_weight = 0;  // the second is first + 1
    };
    struct Sum {
        float a = 0, r = 0, g = 0, b = 0;  // alpha, and colour times alpha
    };
    static std::vector<Share> shares(int from, int to);
    void accumulate(const std::uint32_t* row, float weight, std::vector<Sum>& into) const;
    void accumulate_pairs(const std::uint32_t* row, float weight, std::vector<Sum>& into) const;
    void emit(int out_row, std::vector<Sum>& sums);

    int frames_, frame_w_, frame_h_, out_w_, out_h_;
    float area_;  // source pixels per output pixel
    std::uint32_t* out_;
    std::vector<Share> columns_, rows_;  // per source column of a frame, per source row
    std::vector<Sum> current_, next_;    // output row being summed, and the one after
    int row_ = 0;                        // source rows seen
    int current_row_ = 0;                // the output row `current_` sums
};

}  // namespace rt
