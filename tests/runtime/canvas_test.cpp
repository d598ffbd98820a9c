// The software canvas: copies (pixel for pixel, mirrored, tinted, faded,
// past the clip), scaled copies, fills and blends, and a list drawn band by
// band, each against the plain per-pixel arithmetic.
#include "runtime/canvas_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using rt::Canvas;
using rt::draw_in_bands;
using rt::CanvasOp;
using rt::ImageLook;
using rt::PixelImage;
using rt::PixelRect;

std::uint32_t times(std::uint32_t v, std::uint32_t f) {
    const std::uint32_t t = v * f + 128;
    return (t + (t >> 8)) >> 8;  // v * f / 255, rounded
}

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }

// The look applied to a premultiplied pixel, then that pixel over `dst`.
std::uint32_t reference_put(std::uint32_t p, std::uint32_t dst, const ImageLook& look) {
    const std::uint32_t a = times(channel(p, 24), look.alpha);
    const std::uint32_t r = times(channel(p, 16), times(look.tint.r, look.alpha));
    const std::uint32_t g = times(channel(p, 8), times(look.tint.g, look.alpha));
    const std::uint32_t b = times(channel(p, 0), times(look.tint.b, look.alpha));
    const std::uint32_t keep = 255 - a;
    return (a + times(channel(dst, 24), keep)) << 24 | (r + times(channel(dst, 16), keep)) << 16 |
           (g + times(channel(dst, 8), keep)) << 8 | (b + times(channel(dst, 0), keep));
}

// Random straight pixels with clear stretches, some short gaps and some
// opaque pixels, made premultiplied.
PixelImage random_image(int w, int h, std::mt19937& rng, bool opaque = false) {
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(w) * h);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xffffffffu);
    for (std::size_t i = 0; i < straight.size(); ++i) {
        std::uint32_t p = any(rng);
        const std::uint32_t kind = p % 5;
        if (opaque || kind == 0) p |= 0xff000000u;
        if (!opaque && (kind == 1 || kind == 2)) p &= 0x00ffffffu;  // clear, colour left in
        straight[i] = p;
    }
    return PixelImage::premultiplied(w, h, std::move(straight));
}

std::vector<std::uint32_t> random_frame(int w, int h, std::mt19937& rng) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h);
    std::uniform_int_distribution<std::uint32_t> any(0, 0x00ffffffu);
    for (auto& p : frame) p = 0xff000000u | any(rng);
    return frame;
}

// An opaque fill of `area`, as a frame's list starts.
CanvasOp fill_op(PixelRect area, rt::Color colour) {
    CanvasOp fill;
    fill.kind = CanvasOp::Kind::fill;
    fill.dst = area;
    fill.color = colour;
    return fill;
}

TEST(Canvas, PremultipliedKeepsEachColourAtMostItsAlpha) {
    std::mt19937 rng(1);
    const PixelImage image = random_image(37, 11, rng);
    EXPECT_FALSE(image.opaque);
    for (std::uint32_t p : image.pixels) {
        for (int shift : {0, 8, 16}) ASSERT_LE(channel(p, shift), channel(p, 24));
    }
    EXPECT_TRUE(random_image(5, 5, rng, true).opaque);
    EXPECT_NE(image.serial, random_image(1, 1, rng).serial);
}

struct CopyCase {
    int w, h;          // the image
    PixelRect src;     // drawn from it
    int x, y;          // at
    ImageLook look;
    bool opaque = false;
};

TEST(Canvas, CopyMatchesThePerPixelArithmetic) {
    const ImageLook plain;
    ImageLook mirrored;
    mirrored.mirror_x = true;
    ImageLook upside_down;
    upside_down.mirror_y = true;
    upside_down.mirror_x = true;
    ImageLook faded;
    faded.alpha = 97;
    ImageLook tinted;
    tinted.tint = {200, 30, 255};
    tinted.alpha = 180;
    tinted.mirror_x = true;
    const CopyCase cases[] = {
        {3, 18, {0, 0, 3, 18}, 5, 4, plain},          // narrower than four pixels
        {13, 7, {0, 0, 13, 7}, 2, 3, plain},
        {13, 7, {0, 0, 13, 7}, -4, -2, mirrored},     // past the top-left edge
        {40, 9, {10, 2, 21, 6}, 30, 20, upside_down}, // a frame of a strip, past the bottom-right
        {29, 5, {0, 0, 29, 5}, 7, 1, faded},
        {17, 17, {1, 1, 15, 15}, 9, 9, tinted},
        {24, 6, {0, 0, 24, 6}, 3, 3, plain, true},    // opaque: copied straight
        {24, 6, {0, 0, 24, 6}, 3, 3, mirrored, true},
    };
    std::mt19937 rng(7);
    constexpr int kW = 45, kH = 30;
    const PixelRect clip{2, 1, 40, 26};
    for (const CopyCase& c : cases) {
        const PixelImage image = random_image(c.w, c.h, rng, c.opaque);
        std::vector<std::uint32_t> frame = random_frame(kW, kH, rng);
        std::vector<std::uint32_t> expected = frame;
        for (int dy = 0; dy < c.src.h; ++dy) {
            for (int dx = 0; dx < c.src.w; ++dx) {
                const int tx = c.x + dx, ty = c.y + dy;
                if (tx < clip.x || ty < clip.y || tx >= clip.x + clip.w || ty >= clip.y + clip.h) continue;
                const int sx = c.src.x + (c.look.mirror_x ? c.src.w - 1 - dx : dx);
                const int sy = c.src.y + (c.look.mirror_y ? c.src.h - 1 - dy : dy);
                std::uint32_t& d = expected[static_cast<std::size_t>(ty * kW + tx)];
                d = reference_put(image.pixels[static_cast<std::size_t>(sy * c.w + sx)], d, c.look);
            }
        }
        Canvas canvas(frame.data(), kW, kH, kW);
        canvas.set_clip(clip);
        canvas.copy(image, c.src, c.x, c.y, c.look);
        for (std::size_t i = 0; i < frame.size(); ++i)
            ASSERT_EQ(frame[i], expected[i]) << c.w << "x" << c.h << " at pixel " << i % kW << "," << i / kW;
    }
}

TEST(Canvas, FillsAndBlendsStayInsideTheClip) {
    std::vector<std::uint32_t> frame(10 * 6, 0xff000000u);
    Canvas canvas(frame.data(), 10, 6, 10);
    canvas.set_clip({1, 1, 8, 4});
    canvas.fill({-5, -5, 100, 100}, {10, 20, 30});
    canvas.blend_rect({0, 0, 3, 3}, {255, 255, 255}, 51);
    EXPECT_EQ(frame[0], 0xff000000u);
    EXPECT_EQ(frame[10 * 5 + 9], 0xff000000u);
    EXPECT_EQ(frame[10 * 3 + 5], 0xff0a141eu);
    EXPECT_EQ(frame[10 * 1 + 1], reference_put(0x33333333u, 0xff0a141eu, ImageLook{}));
}

TEST(Canvas, ScaledCopiesKeepAUniformPictureUniform) {
    std::vector<std::uint32_t> straight(20 * 12, 0x80ff4020u);
    const PixelImage image = PixelImage::premultiplied(20, 12, straight);
    for (const PixelRect to : {PixelRect{0, 0, 10, 6}, PixelRect{0, 0, 7, 5}, PixelRect{0, 0, 31, 19}}) {
        const PixelImage scaled = Canvas::scaled(image, {0, 0, 20, 12}, to.w, to.h);
        for (std::uint32_t p : scaled.pixels) ASSERT_EQ(p, image.pixels[0]) << to.w << "x" << to.h;
    }
}

TEST(Canvas, HalvingAveragesNeighbours) {
    // Two columns, black and white: halved, their mean (rounded down).
    std::vector<std::uint32_t> straight = {0xff000000u, 0xffffffffu, 0xff000000u, 0xffffffffu};
    const PixelImage image = PixelImage::premultiplied(2, 2, straight);
    const PixelImage half = Canvas::scaled(image, {0, 0, 2, 2}, 1, 1);
    EXPECT_EQ(half.pixels[0], 0xff7f7f7fu);
}

TEST(Canvas, ADrawnListIsTheSameInBandsOfAnyHeight) {
    std::mt19937 rng(11);
    constexpr int kW = 50, kH = 70;
    std::vector<PixelImage> images;
    for (int i = 0; i < 4; ++i) images.push_back(random_image(3 + 7 * i, 5 + 4 * i, rng));
    std::vector<CanvasOp> ops;
    auto add = [&](CanvasOp op) { ops.push_back(op); };
    CanvasOp clip;
    clip.kind = CanvasOp::Kind::clip;
    clip.dst = {0, 0, kW, kH};
    add(clip);
    add(fill_op({0, 0, kW, kH}, {40, 50, 60}));
    std::uniform_int_distribution<int> pos(-10, 60), pick(0, 3), byte(0, 255);
    for (int i = 0; i < 60; ++i) {
        CanvasOp op;
        const PixelImage& image = images[static_cast<std::size_t>(pick(rng))];
        op.image = &image;
        op.src = {0, 0, image.width, image.height};
        op.look.mirror_x = i % 3 == 0;
        op.look.mirror_y = i % 5 == 0;
        op.look.alpha = static_cast<std::uint8_t>(i % 4 == 0 ? byte(rng) : 255);
        if (i % 7 == 0) op.look.tint = {static_cast<std::uint8_t>(byte(rng)), 90, 200};
        if (i % 4 == 1) {
            op.kind = CanvasOp::Kind::copy_scaled;
            op.dst = {pos(rng), pos(rng), 1 + image.width * 2 / 3, 1 + image.height * 3 / 2};
        } else if (i % 9 == 2) {
            op.kind = CanvasOp::Kind::blend;
            op.dst = {pos(rng), pos(rng), 12, 9};
            op.color = {200, 100, 0};
            op.alpha = static_cast<std::uint8_t>(byte(rng));
        } else {
            op.kind = CanvasOp::Kind::copy;
            op.dst = {pos(rng), pos(rng), image.width, image.height};
        }
        if (i == 30) {
            CanvasOp narrower = clip;
            narrower.dst = {5, 8, 30, 40};
            add(narrower);
        }
        add(op);
    }
    // Drawn one by one.
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(kW) * kH, 0);
    Canvas direct(expected.data(), kW, kH, kW);
    for (const CanvasOp& op : ops) {
        switch (op.kind) {
            case CanvasOp::Kind::clip: direct.set_clip(op.dst); break;
            case CanvasOp::Kind::fill: direct.fill(op.dst, op.color); break;
            case CanvasOp::Kind::blend: direct.blend_rect(op.dst, op.color, op.alpha); break;
            case CanvasOp::Kind::copy: direct.copy(*op.image, op.src, op.dst.x, op.dst.y, op.look); break;
            case CanvasOp::Kind::copy_scaled: direct.copy_scaled(*op.image, op.src, op.dst, op.look); break;
        }
    }
    for (int band : {1, 7, 32, 100}) {
        std::vector<std::uint32_t> frame(expected.size(), 0x12345678u);
        rt::CanvasScratch scratch;
        draw_in_bands(Canvas(frame.data(), kW, kH, kW), ops, band, &scratch);
        ASSERT_EQ(frame, expected) << "bands of " << band;
    }
    // A list that does not start by filling everything keeps what is there.
    std::vector<std::uint32_t> frame(expected.size(), 0xff00ff00u);
    rt::CanvasScratch scratch;
    const std::vector<CanvasOp> one{ops[5]};
    draw_in_bands(Canvas(frame.data(), kW, kH, kW), one, 16, &scratch);
    EXPECT_EQ(frame[0], 0xff00ff00u);
}

TEST(Canvas, BandsWithTheSameDrawingsAreLeftAndTheRestRedrawn) {
    std::mt19937 rng(5);
    constexpr int kW = 40, kH = 64, kBand = 16;
    PixelImage a = random_image(9, 9, rng), b = random_image(9, 9, rng);
    auto list = [&](int moved_y, const PixelImage& second) {
        std::vector<CanvasOp> ops;
        ops.push_back(fill_op({0, 0, kW, kH}, {1, 2, 3}));
        for (int i = 0; i < 4; ++i) {
            CanvasOp op;
            op.kind = CanvasOp::Kind::copy;
            op.image = i == 3 ? &second : &a;
            op.src = {0, 0, 9, 9};
            op.dst = {3 + 8 * i, i == 1 ? moved_y : 4 + 16 * i, 9, 9};
            ops.push_back(op);
        }
        return ops;
    };
    auto fresh = [&](const std::vector<CanvasOp>& ops) {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(kW) * kH);
        rt::CanvasScratch scratch;
        draw_in_bands(Canvas(frame.data(), kW, kH, kW), ops, kBand, &scratch);
        return frame;
    };
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kW) * kH);
        rt::CanvasScratch scratch;
    std::vector<std::uint64_t> prints;
    Canvas canvas(frame.data(), kW, kH, kW);
    EXPECT_EQ(draw_in_bands(canvas, list(20, b), kBand, &scratch, &prints), 4);  // no prints yet: every band
    EXPECT_EQ(draw_in_bands(canvas, list(20, b), kBand, &scratch, &prints), 0);
    // One copy moves from the second band across the third and fourth.
    EXPECT_EQ(draw_in_bands(canvas, list(44, b), kBand, &scratch, &prints), 3);
    EXPECT_EQ(frame, fresh(list(44, b)));
    // Another picture in the same place: a new serial, so its band is drawn.
    const PixelImage c = random_image(9, 9, rng);
    EXPECT_EQ(draw_in_bands(canvas, list(44, c), kBand, &scratch, &prints), 1);
    EXPECT_EQ(frame, fresh(list(44, c)));
    // Prints of another size (a new framebuffer) draw everything.
    prints.clear();
    EXPECT_EQ(draw_in_bands(canvas, list(44, c), kBand, &scratch, &prints), 4);
}

TEST(Canvas, OnlyTheChangedTilesOfABandAreDrawn) {
    // Three tile columns; a picture moves inside the middle one.
    std::mt19937 rng(9);
    constexpr int kW = 3 * rt::kTileColumns, kH = 20;
    const PixelImage a = random_image(7, 7, rng), wide = random_image(150, 5, rng);
    auto list = [&](int x) {
        std::vector<CanvasOp> ops;
        ops.push_back(fill_op({0, 0, kW, kH}, {9, 8, 7}));
        CanvasOp under;
        under.kind = CanvasOp::Kind::copy;
        under.image = &wide;
        under.src = {0, 0, 150, 5};
        under.dst = {20, 8, 150, 5};
        ops.push_back(under);
        CanvasOp op = under;
        op.image = &a;
        op.src = op.dst = {0, 0, 7, 7};
        op.dst.x = x;
        op.dst.y = 6;
        op.look.alpha = 170;
        ops.push_back(op);
        return ops;
    };
    const std::vector<std::uint32_t> background = random_frame(kW, kH, rng);
    std::vector<std::uint32_t> frame = background;
    rt::CanvasScratch scratch;
    std::vector<std::uint64_t> prints;
    Canvas canvas(frame.data(), kW, kH, kW);
    EXPECT_EQ(draw_in_bands(canvas, list(70), 32, &scratch, &prints), 3);
    EXPECT_EQ(draw_in_bands(canvas, list(90), 32, &scratch, &prints), 1);
    std::vector<std::uint32_t> expected = background;
    draw_in_bands(Canvas(expected.data(), kW, kH, kW), list(90), 32, &scratch);
    EXPECT_EQ(frame, expected);
    // Without a fill first, every tile is drawn whatever the prints say.
    std::vector<CanvasOp> unfilled = list(90);
    unfilled.erase(unfilled.begin());
    draw_in_bands(canvas, unfilled, 32, &scratch, &prints);
    EXPECT_EQ(draw_in_bands(canvas, unfilled, 32, &scratch, &prints), 3);
}

TEST(Canvas, ATargetTooLargeToAddressIsLeftAlone) {
    struct Target {
        long long w, h, pitch_bytes;
        bool drawable;
    };
    const Target targets[] = {
        {540, 960, 540 * 4, true},
        {540, 960, 544 * 4, true},           // rows padded
        {16384, 32767, 65536, true},         // the last row's end still within an int
        {16384, 32768, 65536, false},        // 2 GiB
        {32768, 32768, 131072, false},       // what a window of 32768x32768 is given
        {65536, 65536, 262144, false},
        {0, 960, 0, false},
        {540, -1, 2160, false},
        {540, 960, 2156, false},             // rows shorter than the width
        {540, 960, 2162, false},             // not whole pixels
    };
    for (const Target& t : targets)
        EXPECT_EQ(rt::drawable_target(t.w, t.h, t.pitch_bytes), t.drawable) << t.w << "x" << t.h << " " << t.pitch_bytes;
    // Such a window's framebuffer holds far fewer pixels than its sizes say:
    // drawing must not write past them.
    std::vector<std::uint32_t> pixels(64, 0x12345678u);
    const std::vector<CanvasOp> ops{fill_op({0, 0, 32768, 32768}, {1, 2, 3})};
    rt::CanvasScratch scratch;
    std::vector<std::uint64_t> prints;
    EXPECT_EQ(draw_in_bands(Canvas(pixels.data(), 32768, 32768, 32768), ops, 32, &scratch, &prints), 0);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(64, 0x12345678u));
}

}  // namespace
