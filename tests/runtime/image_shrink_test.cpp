// Sprite strips shrunk to the window's scale while they are decoded.
#include "runtime/image_shrink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// A strip of `frames` frames of w x h, `pixel(frame, x, y)` each, shrunk at `scale`.
template <typename Pixel>
std::vector<std::uint32_t> shrink(int frames, int w, int h, double scale, Pixel pixel, int* out_w, int* out_h) {
    *out_w = rt::scaled_side(w, scale);
    *out_h = rt::scaled_side(h, scale);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(frames) * *out_w * *out_h, 0xdeadbeef);
    rt::StripShrinker shrinker(frames, w, h, scale, out.data());
    EXPECT_EQ(shrinker.out_frame_w(), *out_w);
    EXPECT_EQ(shrinker.out_h(), *out_h);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(frames) * w);
    for (int y = 0; y < h; ++y) {
        for (int f = 0; f < frames; ++f) {
            for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(f * w + x)] = pixel(f, x, y);
        }
        shrinker.add_row(row.data());
    }
    return out;
}

TEST(ImageShrink, SidesRoundAndKeepOnePixel) {
    EXPECT_EQ(rt::scaled_side(1080, 0.5), 540);
    EXPECT_EQ(rt::scaled_side(101, 0.5), 51);  // 50.5 rounds away from zero
    EXPECT_EQ(rt::scaled_side(3, 0.1), 1);
    EXPECT_EQ(rt::scaled_side(7, 1), 7);
}

TEST(ImageShrink, EvenHalvingAveragesEachTwoByTwoBlock) {
    int w = 0, h = 0;
    const auto out = shrink(1, 4, 2, 0.5, [](int, int x, int) { return argb(255, x < 2 ? 200 : 0, x < 2 ? 100 : 50, 0); }, &w, &h);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(out[0], argb(255, 200, 100, 0));
    EXPECT_EQ(out[1], argb(255, 0, 50, 0));
}

TEST(ImageShrink, EveryOutputPixelIsWrittenAtAnyScale) {
    // A uniform picture stays uniform, whatever the rounding of the sides.
    for (double scale : {0.5, 0.37, 0.61, 0.93, 0.25, 0.05}) {
        for (int side : {1, 7, 33, 120}) {
            int w = 0, h = 0;
            const std::uint32_t colour = argb(255, 10, 200, 30);
            const auto out = shrink(3, side, side + 5, scale, [&](int, int, int) { return colour; }, &w, &h);
            for (std::uint32_t p : out) ASSERT_EQ(p, colour) << "scale " << scale << " side " << side;
        }
    }
}

TEST(ImageShrink, FramesDoNotBleedIntoEachOther) {
    int w = 0, h = 0;
    const std::uint32_t red = argb(255, 255, 0, 0), blue = argb(255, 0, 0, 255);
    const auto out = shrink(2, 9, 9, 0.4, [&](int f, int, int) { return f == 0 ? red : blue; }, &w, &h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 2 * w; ++x) EXPECT_EQ(out[static_cast<std::size_t>(y * 2 * w + x)], x < w ? red : blue);
    }
}

TEST(ImageShrink, ClearPixelsLowerAlphaButNotColour) {
    // White beside clear black: the edge is half as opaque and still white.
    int w = 0, h = 0;
    const auto out = shrink(1, 2, 2, 0.5, [](int, int x, int) { return x == 0 ? argb(255, 255, 255, 255) : 0u; }, &w, &h);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], argb(128, 255, 255, 255));
    // Wholly clear stays wholly clear.
    const auto clear = shrink(1, 6, 6, 0.5, [](int, int, int) { return 0u; }, &w, &h);
    for (std::uint32_t p : clear) EXPECT_EQ(p, 0u);
}

TEST(ImageShrink, UnevenScalesWeighByCoveredArea) {
    // Three columns into two: the middle one is split between them.
    int w = 0, h = 0;
    const auto out = shrink(1, 3, 1, 2.0 / 3, [](int, int x, int) { return argb(255, x == 1 ? 255 : 0, 0, 0); }, &w, &h);
    ASSERT_EQ(w, 2);
    EXPECT_EQ(out[0], argb(255, 85, 0, 0));  // 0.5 of 255 over 1.5 pixels
    EXPECT_EQ(out[1], argb(255, 85, 0, 0));
}

}  // namespace
