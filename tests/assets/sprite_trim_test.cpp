// The shipped sprite images against their trim rectangles: each PNG is its
// frames cut to the rectangle, no drawn pixel touches a cut, and a trimmed
// sprite is cut close round what it draws, so no mostly empty image is
// blended over the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "runtime/sprites.h"
#include "support/rgba_png.h"

namespace {

const std::string kSprites = std::string(GAME_ASSETS_DIR) + "/sprites/";

// The transparent margin the asset tools leave round the drawn pixels.
constexpr int kMargin = 1;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty while right < left
    bool empty() const { return right < left; }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.left << ".." << b.right << "] x [" << b.top << ".." << b.bottom << "]";
}

// The drawn (alpha > 0) pixels of every frame of the strip, in frame
// coordinates of the trimmed piece.
Box drawn_pixels(const test_png::Rgba& strip, const rt::SpriteInfo& s) {
    Box b{s.trim_w, s.trim_h, -1, -1};
    for (int f = 0; f < s.frames; ++f) {
        for (int y = 0; y < s.trim_h; ++y) {
            for (int x = 0; x < s.trim_w; ++x) {
                if (strip.alpha(f * s.trim_w + x, y) == 0) continue;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    }
    return b.empty() ? Box{} : b;
}

class SpriteTrim : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto err = sprites.load(kSprites + "sprites.txt")) FAIL() << *err;
    }
    rt::SpriteRegistry sprites;
};

TEST_F(SpriteTrim, EveryImageIsItsFramesCutToTheTrimRectangle) {
    long long whole = 0, shipped = 0;
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& s = *sprites.get(id);
        SCOPED_TRACE(s.name);
        EXPECT_GE(s.trim_x, 0);
        EXPECT_GE(s.trim_y, 0);
        EXPECT_GE(s.trim_w, 1);
        EXPECT_GE(s.trim_h, 1);
        EXPECT_LE(s.trim_x + s.trim_w, s.width);
        EXPECT_LE(s.trim_y + s.trim_h, s.height);
        const auto png = test_png::read(kSprites + s.name + ".png");
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->width, s.frames * s.trim_w);
        EXPECT_EQ(png->height, s.trim_h);
        whole += 4LL * s.frames * s.width * s.height;
        shipped += 4LL * png->width * png->height;
    }
    std::cout << "decoded sprite pixels: " << whole << " bytes of RGBA in whole frames, " << shipped
              << " as shipped\n";
}

// Inside the frame a cut edge has a clear row or column along it: whatever
// the frame draws lies within the rectangle.
TEST_F(SpriteTrim, NoDrawnPixelTouchesACut) {
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& s = *sprites.get(id);
        SCOPED_TRACE(s.name);
        const auto png = test_png::read(kSprites + s.name + ".png");
        ASSERT_TRUE(png.has_value());
        ASSERT_EQ(png->width, s.frames * s.trim_w);
        const Box d = drawn_pixels(*png, s);
        if (d.empty()) continue;
        if (s.trim_x > 0) {
            EXPECT_GE(d.left, kMargin) << d;
        }
        if (s.trim_y > 0) {
            EXPECT_GE(d.top, kMargin) << d;
        }
        if (s.trim_x + s.trim_w < s.width) {
            EXPECT_LE(d.right, s.trim_w - 1 - kMargin) << d;
        }
        if (s.trim_y + s.trim_h < s.height) {
            EXPECT_LE(d.bottom, s.trim_h - 1 - kMargin) << d;
        }
    }
}

// A trimmed sprite's rectangle is its drawn pixels and the margin, within
// the frame; one that draws nothing keeps a single pixel.
TEST_F(SpriteTrim, TrimmedSpritesAreCutCloseToWhatTheyDraw) {
    int trimmed = 0;
    for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
        const rt::SpriteInfo& s = *sprites.get(id);
        if (s.trim_w == s.width && s.trim_h == s.height) continue;
        ++trimmed;
        SCOPED_TRACE(s.name);
        const auto png = test_png::read(kSprites + s.name + ".png");
        ASSERT_TRUE(png.has_value());
        ASSERT_EQ(png->width, s.frames * s.trim_w);
        const Box d = drawn_pixels(*png, s);
        if (d.empty()) {
            EXPECT_EQ(s.trim_w * s.trim_h, 1);
            continue;
        }
        // In frame coordinates.
        const Box drawn{s.trim_x + d.left, s.trim_y + d.top, s.trim_x + d.right, s.trim_y + d.bottom};
        const Box expected{std::max(drawn.left - kMargin, 0), std::max(drawn.top - kMargin, 0),
                           std::min(drawn.right + kMargin, s.width - 1), std::min(drawn.bottom + kMargin, s.height - 1)};
        EXPECT_EQ((Box{s.trim_x, s.trim_y, s.trim_x + s.trim_w - 1, s.trim_y + s.trim_h - 1}), expected);
    }
    // The mostly empty full-screen pictures are among them.
    for (const char* name : {"spr_waterline1", "spr_waterline2", "spr_waterline3", "spr_list_controller",
                             "spr_mode_card"}) {
        const rt::SpriteInfo* s = sprites.get(sprites.find(name));
        ASSERT_NE(s, nullptr) << name;
        EXPECT_LT(2 * s->trim_w * s->trim_h, s->width * s->height) << name;
    }
    EXPECT_GT(trimmed, 0);
}

}  // namespace
