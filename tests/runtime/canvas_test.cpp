// The software canvas: copies (pixel for pixel, mirrored, tinted, faded,
// past the clip), scaled copies, fills and blends, and a list drawn band by
// band, each against the plain per-pixel arithmetic.
#include "runtime/canvas_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

using rt::Canvas;
using rt::draw_in_bands;
using rt::CanvasOp;
using rt::ImageLook;
using rt::PixelImage;
using rt::PixelRect;

// Multiplies two bytes as fractions of 255 without a division. For v = 255 and f = 51, t is 13133,
// t >> 8 is 51, and (13133 + 51) >> 8 gives 51 again. A factor of 255 therefore leaves a channel
// unchanged.
std::uint32_t times(std::uint32_t v, std::uint32_t f) {
    const std::uint32_t t = v * f + 128;
    return (t + (t >> 8)) >> 8;  // v * f / 255, rounded
}

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }

// The look applied to a premultiplied pixel, then that pixel over `dst`.
std::uint32_t reference_put(std::uint32_t p, std::uint32_t dst, const ImageLook& look) {
    // Colours are already multiplied by the pixel's own alpha, so a fade has to scale all four
    // channels while the tint scales only three. Tint and alpha are combined and rounded first: a
    // tint of 200 with alpha 180 gives the factor 141. The tests compare exactly, so another order
    // of rounding could show up as a mismatch.
    const std::uint32_t a = times(channel(p, 24), look.alpha);
    const std::uint32_t r = times(channel(p, 16), times(look.tint.r, look.alpha));
    const std::uint32_t g = times(channel(p, 8), times(look.tint.g, look.alpha));
    const std::uint32_t b = times(channel(p, 0), times(look.tint.b, look.alpha));
    const std::uint32_t keep = 255 - a;
    // No channel can carry into the next one. A premultiplied colour stays at or below a, and the
    // kept part of dst is at most 255 - a, so each sum fits in a byte.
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
        // Taken before the alpha is changed, so the kind depends only on the random value. Kind 0
        // becomes opaque, 1 and 2 become clear, and 3 and 4 keep their random alpha.
        const std::uint32_t kind = p % 5;
        if (opaque || kind == 0) p |= 0xff000000u;
        // The leftover colour makes premultiplying do real work: with alpha 0, each colour has to
        // come out as 0 as well.
        if (!opaque && (kind == 1 || kind == 2)) p &= 0x00ffffffu;  // clear, colour left in
        straight[i] = p;
    }
    return PixelImage::premultiplied(w, h, std::move(straight));
}

std::vector<std::uint32_t> random_frame(int w, int h, std::mt19937& rng) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(w) * h);
    std::uniform_int_distribution<std::uint32_t> any(0, 0x00ffffffu);
    // Every target pixel is opaque, with only its colour random.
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
        // Shifts 0, 8 and 16 pick the three colours and 24 the alpha. A colour above its alpha
        // would break the no-carry rule that reference_put relies on.
        for (int shift : {0, 8, 16}) ASSERT_LE(channel(p, shift), channel(p, 24));
    }
    EXPECT_TRUE(random_image(5, 5, rng, true).opaque);
    // Each image needs its own serial, since the band test below expects a change of picture to be
    // noticed through it.
    EXPECT_NE(image.serial, random_image(1, 1, rng).serial);
}

struct CopyCase {
    int w, h;          // the image
    PixelRect src;     // drawn from it
    int x, y;          // at
    ImageLook look;
    // Passed to random_image, which then gives every pixel full alpha.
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
        // Rows of every short width, whose last pixels overlap the four
        // before them or fit in fewer than four: faded as a drop of rain,
        // plain with opaque stretches, and opaque.
        {1, 9, {0, 0, 1, 9}, 4, 2, faded},
        {2, 9, {0, 0, 2, 9}, 4, 2, faded},
        {5, 9, {0, 0, 5, 9}, 4, 2, faded},
        {6, 36, {0, 0, 6, 36}, 8, -3, faded},
        {7, 9, {0, 0, 7, 9}, 4, 2, plain},
        {9, 9, {0, 0, 9, 9}, 4, 2, plain},
        {11, 9, {0, 0, 11, 9}, 4, 2, tinted},
        {3, 5, {0, 0, 3, 5}, 4, 2, plain, true},
        {6, 5, {0, 0, 6, 5}, 4, 2, plain, true},
        {10, 5, {0, 0, 10, 5}, 4, 2, plain, true},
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
    // Leaves columns 1 to 8 and rows 1 to 4 open. The fill and the blend both reach beyond that on
    // purpose.
    canvas.set_clip({1, 1, 8, 4});
    canvas.fill({-5, -5, 100, 100}, {10, 20, 30});
    canvas.blend_rect({0, 0, 3, 3}, {255, 255, 255}, 51);
    // The first two checks are corners outside the clip, the third is pixel (5, 3), filled but not
    // blended, and the last is pixel (1, 1), which gets both.
    EXPECT_EQ(frame[0], 0xff000000u);
    EXPECT_EQ(frame[10 * 5 + 9], 0xff000000u);
    EXPECT_EQ(frame[10 * 3 + 5], 0xff0a141eu);
    // White at alpha 51 is 0x33 in all four channels once premultiplied. Over 10, 20, 30 it keeps
    // 204/255 of each, 8, 16 and 24, and adds 51, which gives 59, 67 and 75.
    EXPECT_EQ(frame[10 * 1 + 1], reference_put(0x33333333u, 0xff0a141eu, ImageLook{}));
}

TEST(Canvas, ScaledCopiesKeepAUniformPictureUniform) {
    std::vector<std::uint32_t> straight(20 * 12, 0x80ff4020u);
    const PixelImage image = PixelImage::premultiplied(20, 12, straight);
    // An exact halving, an uneven shrink and an enlargement. If the weights of the source pixels
    // did not add up to a whole, the half-clear colour would drift.
    for (const PixelRect to : {PixelRect{0, 0, 10, 6}, PixelRect{0, 0, 7, 5}, PixelRect{0, 0, 31, 19}}) {
        const PixelImage scaled = Canvas::scaled(image, {0, 0, 20, 12}, to.w, to.h);
        for (std::uint32_t p : scaled.pixels) ASSERT_EQ(p, image.pixels[0]) << to.w << "x" << to.h;
    }
}

TEST(Canvas, AScaledCopyIsTheSameDrawnWholeOrInNarrowStrips) {
    // Wider than the stretch of columns worked out at once, past the left
    // edge, mirrored or not: each pixel as a strip a few columns wide,
    // clipped out of the same copy, draws it.
    std::mt19937 rng(11);
    const PixelImage image = random_image(230, 9, rng);
    constexpr int kW = 700, kH = 24;
    for (const bool mirror : {false, true}) {
        ImageLook look;
        look.mirror_x = mirror;
        look.alpha = 200;
        const PixelRect dst{-37, 2, 731, 19};
        std::vector<std::uint32_t> background = random_frame(kW, kH, rng);
        std::vector<std::uint32_t> whole = background, strips = background;
        Canvas(whole.data(), kW, kH, kW).copy_scaled(image, {3, 1, 220, 7}, dst, look);
        Canvas canvas(strips.data(), kW, kH, kW);
        for (int x = 0; x < kW; x += 13) {
            canvas.set_clip({x, 0, 13, kH});
            canvas.copy_scaled(image, {3, 1, 220, 7}, dst, look);
        }
        ASSERT_EQ(whole, strips) << (mirror ? "mirrored" : "plain");
        EXPECT_NE(whole, background);
    }
}

TEST(Canvas, HalvingAveragesNeighbours) {
    // Two columns, black and white: halved, their mean (rounded down).
    std::vector<std::uint32_t> straight = {0xff000000u, 0xffffffffu, 0xff000000u, 0xffffffffu};
    const PixelImage image = PixelImage::premultiplied(2, 2, straight);
    const PixelImage half = Canvas::scaled(image, {0, 0, 2, 2}, 1, 1);
    // The mean of 0 and 255 is 127.5, which becomes 127 or 0x7f. Alpha is 255 in all four pixels
    // and stays so.
    EXPECT_EQ(half.pixels[0], 0xff7f7f7fu);
}

TEST(Canvas, ADrawnListIsTheSameInBandsOfAnyHeight) {
    std::mt19937 rng(11);
    constexpr int kW = 50, kH = 70;
    std::vector<PixelImage> images;
    // The ops below hold pointers into this vector, so it must be complete before the first one is
    // made; growing it later would leave them dangling.
    for (int i = 0; i < 4; ++i) images.push_back(random_image(3 + 7 * i, 5 + 4 * i, rng));
    std::vector<CanvasOp> ops;
    auto add = [&](CanvasOp op) { ops.push_back(op); };
    CanvasOp clip;
    clip.kind = CanvasOp::Kind::clip;
    clip.dst = {0, 0, kW, kH};
    add(clip);
    add(fill_op({0, 0, kW, kH}, {40, 50, 60}));
    // Positions from -10 to 60 on a 50 by 70 canvas put some drawings across the edges or wholly
    // outside.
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
        // The order of the tests decides when both match: i = 29 fits this one and the blend, and
        // becomes a scaled copy.
        if (i % 4 == 1) {
            op.kind = CanvasOp::Kind::copy_scaled;
            // Narrower and taller at once: a 10 by 9 image is drawn 7 by 14. The added 1 keeps
            // both sizes above zero.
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
            // Halfway through, the clip shrinks to columns 5 to 34 and rows 8 to 47. Bands must
            // apply it to the later drawings only, and each band has to start again from the wide
            // clip.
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
    // For 70 rows these give single rows, ten full bands, three bands with a last one of 6 rows,
    // and one band taller than the canvas.
    for (int band : {1, 7, 32, 100}) {
        // Starts from other contents than the reference, so the two agree only if the opening fill
        // reaches every pixel.
        std::vector<std::uint32_t> frame(expected.size(), 0x12345678u);
        rt::CanvasScratch scratch;
        draw_in_bands(Canvas(frame.data(), kW, kH, kW), ops, band, &scratch);
        ASSERT_EQ(frame, expected) << "bands of " << band;
    }
    // A list that does not start by filling everything keeps what is there.
    std::vector<std::uint32_t> frame(expected.size(), 0xff00ff00u);
    rt::CanvasScratch scratch;
    // Entries 0 and 1 are the clip and the fill, so entry 5 is the drawing made at i = 3, a copy.
    const std::vector<CanvasOp> one{ops[5]};
    draw_in_bands(Canvas(frame.data(), kW, kH, kW), one, 16, &scratch);
    EXPECT_EQ(frame[0], 0xff00ff00u);
}

// Whether every pixel that differs between two frames is in one of the areas.
bool areas_hold_changes(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after, int w,
                        const std::vector<PixelRect>& areas) {
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        const auto row = static_cast<std::size_t>(w);
        const int x = static_cast<int>(i % row), y = static_cast<int>(i / row);
        bool held = false;
        for (const PixelRect& r : areas) held = held || (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h);
        if (!held) return false;
    }
    return true;
}

long long pixels_of(const std::vector<PixelRect>& areas) {
    long long n = 0;
    for (const PixelRect& r : areas) n += static_cast<long long>(r.w) * r.h;
    return n;
}

TEST(Canvas, OnlyThePlacesOfTheDrawingsThatChangedAreDrawnAgain) {
    std::mt19937 rng(5);
    constexpr int kW = 200, kH = 64, kBand = 16;
    PixelImage a = random_image(9, 9, rng), b = random_image(9, 9, rng);
    auto list = [&](int moved_y, const PixelImage& second) {
        std::vector<CanvasOp> ops;
        ops.push_back(fill_op({0, 0, kW, kH}, {1, 2, 3}));
        for (int i = 0; i < 4; ++i) {
            CanvasOp op;
            op.kind = CanvasOp::Kind::copy;
            op.image = i == 3 ? &second : &a;
            op.src = {0, 0, 9, 9};
            op.dst = {3 + 40 * i, i == 1 ? moved_y : 4 + 16 * i, 9, 9};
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
    rt::CanvasHistory history;
    Canvas canvas(frame.data(), kW, kH, kW);
    // Nothing known yet: all of it.
    EXPECT_EQ(pixels_of(rt::draw_changes(canvas, list(20, b), kBand, &scratch, &history)), kW * kH);
    EXPECT_TRUE(rt::draw_changes(canvas, list(20, b), kBand, &scratch, &history).empty());
    // One copy moves down across two bands: its old and its new place only.
    const auto moved = rt::draw_changes(canvas, list(44, b), kBand, &scratch, &history);
    EXPECT_LE(pixels_of(moved), 9 * (44 + 9 - 20));  // at most the two places and the rows between
    EXPECT_EQ(frame, fresh(list(44, b)));
    // Another picture in the same place: a new serial, so its place is drawn.
    const PixelImage c = random_image(9, 9, rng);
    const auto swapped = rt::draw_changes(canvas, list(44, c), kBand, &scratch, &history);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0].x, 123);
    EXPECT_EQ(pixels_of(swapped), 9 * 9);
    EXPECT_EQ(frame, fresh(list(44, c)));
    // A forgotten history (a new framebuffer, an expose) draws everything.
    history.forget();
    EXPECT_EQ(pixels_of(rt::draw_changes(canvas, list(44, c), kBand, &scratch, &history)), kW * kH);
    // Without a fill first, the whole list is drawn whatever the history says.
    std::vector<CanvasOp> unfilled = list(44, c);
    unfilled.erase(unfilled.begin());
    EXPECT_EQ(pixels_of(rt::draw_changes(canvas, unfilled, kBand, &scratch, &history)), kW * kH);
}

// Frames of random drawings, moved, added, removed, retinted and reordered
// from one frame to the next (among them a drawing one pixel wide ending on
// a band's or a tile's first column, and tints that change only their blue),
// drawn in parts over the frame before: each is, pixel for pixel, the frame
// drawn whole, and the areas drawn hold every pixel that changed.
TEST(Canvas, RandomFramesDrawnInPartsAreTheFramesDrawnWhole) {
    constexpr int kW = 150, kH = 90;
    for (const int band : {16, 7}) {
        std::mt19937 rng(static_cast<unsigned>(23 + band));
        std::vector<PixelImage> images;
        images.push_back(random_image(1, 7, rng));  // one column
        images.push_back(random_image(6, 18, rng));
        images.push_back(random_image(13, 5, rng));
        images.push_back(random_image(20, 20, rng, true));
        images.push_back(random_image(40, 3, rng));
        std::uniform_int_distribution<int> pos(-20, kW + 5), step(-9, 9), byte(0, 255), percent(0, 99);
        auto random_drawing = [&]() {
            CanvasOp op;
            const int kind = percent(rng);
            const PixelImage& image = images[static_cast<std::size_t>(percent(rng)) % images.size()];
            op.image = &image;
            op.src = {0, 0, image.width, image.height};
            op.look.mirror_x = percent(rng) < 20;
            op.look.mirror_y = percent(rng) < 10;
            if (percent(rng) < 30) op.look.alpha = static_cast<std::uint8_t>(byte(rng));
            auto any_byte = [&] { return static_cast<std::uint8_t>(byte(rng)); };
            if (percent(rng) < 30) op.look.tint = {any_byte(), 200, any_byte()};
            op.color = {any_byte(), 100, any_byte()};
            op.alpha = static_cast<std::uint8_t>(byte(rng));
            if (kind < 60) {
                op.kind = CanvasOp::Kind::copy;
                op.dst = {pos(rng), pos(rng) % kH, image.width, image.height};
            } else if (kind < 75) {
                op.kind = CanvasOp::Kind::copy_scaled;
                op.dst = {pos(rng), pos(rng) % kH, 1 + image.width * 3 / 2, 1 + image.height / 2};
            } else if (kind < 90) {
                op.kind = CanvasOp::Kind::blend;
                op.dst = {pos(rng), pos(rng) % kH, 1 + percent(rng) % 30, 1 + percent(rng) % 20};
            } else {
                op.kind = CanvasOp::Kind::fill;
                op.dst = {pos(rng), pos(rng) % kH, 1 + percent(rng) % 25, 1 + percent(rng) % 15};
            }
            return op;
        };
        std::vector<CanvasOp> drawings;
        for (int i = 0; i < 40; ++i) drawings.push_back(random_drawing());
        rt::Color background{40, 50, 60};
        std::size_t clip_at = 20;
        PixelRect clip{10, 5, 120, 70};
        std::vector<std::uint32_t> frame = random_frame(kW, kH, rng), before = frame;
        rt::CanvasScratch scratch, whole_scratch;
        rt::CanvasHistory history;
        for (int f = 0; f < 400; ++f) {
            for (int changes = percent(rng) % 5; changes > 0 && !drawings.empty(); --changes) {
                const std::size_t i = static_cast<std::size_t>(percent(rng)) % drawings.size();
                CanvasOp& op = drawings[i];
                switch (percent(rng) % 10) {
                    case 0: op.dst.x += step(rng); op.dst.y += step(rng); break;
                    // Its last column on a band's or a tile's first one.
                    case 1: op.dst.x = 16 * (1 + percent(rng) % 8) - op.dst.w + 1; break;
                    case 2: op.look.tint.b = static_cast<std::uint8_t>(op.look.tint.b ^ (1 + percent(rng) % 64)); break;
                    case 3: op.color.b = static_cast<std::uint8_t>(op.color.b ^ (1 + percent(rng) % 64)); break;
                    case 4: op.look.alpha = static_cast<std::uint8_t>(byte(rng)); break;
                    case 5: drawings.insert(drawings.begin() + static_cast<std::ptrdiff_t>(i), random_drawing()); break;
                    case 6: drawings.erase(drawings.begin() + static_cast<std::ptrdiff_t>(i)); break;
                    case 7: std::swap(op, drawings[static_cast<std::size_t>(percent(rng)) % drawings.size()]); break;
                    case 8: clip = {pos(rng) / 2, pos(rng) % kH / 2, 60 + percent(rng), 30 + percent(rng) % 60}; break;
                    default: if (percent(rng) < 20) background.b = static_cast<std::uint8_t>(byte(rng)); break;
                }
            }
            clip_at = std::min(clip_at, drawings.size());
            std::vector<CanvasOp> ops{fill_op({0, 0, kW, kH}, background)};
            for (std::size_t i = 0; i < drawings.size(); ++i) {
                if (i == clip_at) {
                    CanvasOp narrower;
                    narrower.kind = CanvasOp::Kind::clip;
                    narrower.dst = clip;
                    ops.push_back(narrower);
                }
                ops.push_back(drawings[i]);
            }
            const std::vector<PixelRect>& areas =
                rt::draw_changes(Canvas(frame.data(), kW, kH, kW), ops, band, &scratch, &history);
            std::vector<std::uint32_t> whole(frame.size(), 0);
            draw_in_bands(Canvas(whole.data(), kW, kH, kW), ops, band, &whole_scratch);
            ASSERT_EQ(frame, whole) << "frame " << f << ", bands of " << band;
            ASSERT_TRUE(areas_hold_changes(before, frame, kW, areas)) << "frame " << f << ", bands of " << band;
            before = frame;
        }
    }
}

// The blend, the fade, the tint and the premultiplication, through the
// vector path (whole rows) and the one pixel at a time, against the exact
// v * f / 255 rounded to the nearest, on every pair of 8-bit values.
TEST(Canvas, BlendsRoundEveryPairOfBytesExactly) {
    const auto exact = [](std::uint32_t v, std::uint32_t f) { return (2 * v * f + 255) / 510; };
    const auto every_channel = [&](std::uint32_t v, std::uint32_t f, int) { return exact(v, f); };
    struct Path {
        const char* name;
        // The four channels made from the pair (v, f) in 256 pixels at a
        // time, with every v of one f.
        std::function<std::vector<std::uint32_t>(std::uint32_t f, bool one_by_one)> draw;
        std::function<std::uint32_t(std::uint32_t v, std::uint32_t f, int shift)> expected;  // the channel at `shift`
    };
    auto row_of = [](auto pixel) {
        std::vector<std::uint32_t> row(256);
        for (std::uint32_t v = 0; v < 256; ++v) row[v] = pixel(v);
        return row;
    };
    // Draws the image row over `dst` 256 pixels at once or a pixel at a time.
    auto copy_over = [](const PixelImage& image, std::vector<std::uint32_t> dst, const ImageLook& look,
                        bool one_by_one) {
        Canvas canvas(dst.data(), 256, 1, 256);
        if (!one_by_one) {
            canvas.copy(image, {0, 0, 256, 1}, 0, 0, look);
        } else {
            for (int x = 0; x < 256; ++x) canvas.copy(image, {x, 0, 1, 1}, x, 0, look);
        }
        return dst;
    };
    auto grey = [](std::uint32_t v) { return v << 24 | v << 16 | v << 8 | v; };
    const Path paths[] = {
        {"a clear-coloured pixel of alpha f over v",
         [&](std::uint32_t f, bool one) {
             PixelImage image;
             image.width = 256;
             image.height = 1;
             image.pixels.assign(256, f << 24);
             return copy_over(image, row_of(grey), ImageLook{}, one);
         },
         [&](std::uint32_t v, std::uint32_t f, int shift) { return (shift == 24 ? f : 0) + exact(v, 255 - f); }},
        {"v faded by f",
         [&](std::uint32_t f, bool one) {
             PixelImage image;
             image.width = 256;
             image.height = 1;
             image.pixels = row_of(grey);
             ImageLook look;
             look.alpha = static_cast<std::uint8_t>(f);
             return copy_over(image, std::vector<std::uint32_t>(256, 0), look, one);
         },
         every_channel},
        {"v tinted by f",
         [&](std::uint32_t f, bool one) {
             PixelImage image;
             image.width = 256;
             image.height = 1;
             image.pixels = row_of([](std::uint32_t v) { return 0xff000000u | v << 16 | v << 8 | v; });
             ImageLook look;
             look.tint = {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f)};
             auto out = copy_over(image, std::vector<std::uint32_t>(256, 0), look, one);
             // The alpha stays 255: the blue is checked twice instead.
             for (std::uint32_t& p : out) p = (p & 0x00ffffffu) | (p & 0xffu) << 24;
             return out;
         },
         every_channel},
        {"a rectangle of colour v at alpha f",
         [&](std::uint32_t f, bool) {
             std::vector<std::uint32_t> out(256, 0);
             Canvas canvas(out.data(), 256, 1, 256);
             for (std::uint32_t v = 0; v < 256; ++v) {
                 const auto b = static_cast<std::uint8_t>(v);
                 canvas.blend_rect({static_cast<int>(v), 0, 1, 1}, {b, b, b}, static_cast<std::uint8_t>(f));
             }
             for (std::uint32_t& p : out) p = (p & 0x00ffffffu) | (p & 0xffu) << 24;  // alpha is f: check blue twice
             return out;
         },
         every_channel},
        {"straight colour v at alpha f premultiplied",
         [&](std::uint32_t f, bool) {
             auto straight = row_of([&](std::uint32_t v) { return f << 24 | v << 16 | v << 8 | v; });
             auto out = PixelImage::premultiplied(256, 1, straight).pixels;
             for (std::uint32_t& p : out) p = (p & 0x00ffffffu) | (p & 0xffu) << 24;
             return out;
         },
         every_channel},
    };
    for (const Path& path : paths) {
        for (const bool one_by_one : {false, true}) {
            for (std::uint32_t f = 0; f < 256; ++f) {
                const std::vector<std::uint32_t> out = path.draw(f, one_by_one);
                for (std::uint32_t v = 0; v < 256; ++v) {
                    for (int shift : {0, 8, 16, 24}) {
                        ASSERT_EQ(channel(out[v], shift), path.expected(v, f, shift))
                            << path.name << (one_by_one ? ", a pixel at a time" : "") << ": v " << v << ", f " << f
                            << ", channel at bit " << shift;
                    }
                }
            }
        }
    }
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
        EXPECT_EQ(rt::drawable_target(t.w, t.h, t.pitch_bytes), t.drawable)
            << t.w << "x" << t.h << " " << t.pitch_bytes;
    // Such a window's framebuffer holds far fewer pixels than its sizes say:
    // drawing must not write past them.
    std::vector<std::uint32_t> pixels(64, 0x12345678u);
    const std::vector<CanvasOp> ops{fill_op({0, 0, 32768, 32768}, {1, 2, 3})};
    rt::CanvasScratch scratch;
    rt::CanvasHistory history;
    EXPECT_TRUE(rt::draw_changes(Canvas(pixels.data(), 32768, 32768, 32768), ops, 32, &scratch, &history).empty());
    draw_in_bands(Canvas(pixels.data(), 32768, 32768, 32768), ops, 32, &scratch);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(64, 0x12345678u));
}

}  // namespace
