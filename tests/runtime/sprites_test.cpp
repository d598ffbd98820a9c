// The sprite list and glyph metrics files, and sprite bounds at scale.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/sprites.h"
#include "temp_dir.h"

namespace rt_test {
namespace {

// Covers the sprite registry from text file to geometry. Tests either write a list or metrics file
// into a TempDir and load it, or add sprites directly, then read the results back by id. Ids are
// positions in the order of loading or adding, starting at 0. Loaders return an empty optional on
// success and a message on failure, and a failed load leaves the registry's contents as they were.
// The last group turns frame, trim and box numbers into room coordinates at a position and scale.
TEST(SpritesTest, LoadsTheListInOrderSkippingComments) {
    TempDir dir;
    // The blank line and the \r\n ending are deliberate: neither may produce an error or a sprite.
    // Box edges are inclusive, so a box across a 120 pixel frame ends at 119.
    write_file(dir.file("sprites.txt"),
               "# name frames w h ox oy bl bt br bb\n"
               "spr_tile 3 120 120 60 60 0 0 119 119\n"
               "\n"
               "spr_rain_drop 1 6 36 3 18 0 0 5 35\r\n");
    rt::SpriteRegistry sprites;
    ASSERT_EQ(sprites.load(dir.file("sprites.txt")), std::nullopt);
    ASSERT_EQ(sprites.count(), 2);
    EXPECT_EQ(sprites.find("spr_tile"), 0);
    EXPECT_EQ(sprites.find("spr_rain_drop"), 1);
    EXPECT_EQ(sprites.find("spr_missing"), rt::kNoSprite);
    const rt::SpriteInfo* drop = sprites.get(1);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->frames, 1);
    EXPECT_EQ(drop->height, 36);
    EXPECT_EQ(drop->origin_y, 18);
    EXPECT_EQ(drop->bbox_bottom, 35);
    // With two sprites loaded, 2 is the first id past the end. It gives null, as kNoSprite does.
    EXPECT_EQ(sprites.get(2), nullptr);
    EXPECT_EQ(sprites.get(rt::kNoSprite), nullptr);
}

// One faulty list line and a piece of the error message it must cause.
struct BadLine {
    const char* line;
    const char* message_part;
};

class SpriteListErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(SpriteListErrorTest, NamesFileAndLineAndLoadsNothing) {
    TempDir dir;
    const std::string path = dir.file("sprites.txt");
    write_file(path, std::string("spr_ok 1 10 10 0 0 0 0 9 9\n") + GetParam().line + "\n");
    rt::SpriteRegistry sprites;
    auto error = sprites.load(path);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(path + ":2: "), std::string::npos) << *error;
    EXPECT_NE(error->find(GetParam().message_part), std::string::npos) << *error;
    // The message has to stay on a single line.
    EXPECT_EQ(error->find('\n'), std::string::npos);
    EXPECT_EQ(sprites.count(), 0);
}

// A line has 10 fields, or 14 with a trim rectangle given as x, y, width and height; other counts
// give "expected". The rectangle must be non-empty and lie inside the frame: in spr_trim_wide 6 +
// 5 = 11 exceeds the width of 10, and in spr_trim_tall 1 + 10 = 11 exceeds the height.
INSTANTIATE_TEST_SUITE_P(
    BadLines, SpriteListErrorTest,
    ::testing::Values(BadLine{"spr_short 1 10 10 0 0 0 0 9", "expected"},
                      BadLine{"spr_long 1 10 10 0 0 0 0 9 9 9", "expected"},
                      BadLine{"spr_word 1 ten 10 0 0 0 0 9 9", "expected"},
                      BadLine{"spr_real 1 10.5 10 0 0 0 0 9 9", "expected"},
                      BadLine{"spr_noframes 0 10 10 0 0 0 0 9 9", "at least 1"},
                      BadLine{"spr_flat 1 10 0 0 0 0 0 9 9", "at least 1"},
                      BadLine{"spr_inside_out 1 10 10 0 0 9 0 0 9", "inside out"},
                      BadLine{"spr_trim_short 1 10 10 0 0 0 0 9 9 0 0 5", "expected"},
                      BadLine{"spr_trim_long 1 10 10 0 0 0 0 9 9 0 0 5 5 5", "expected"},
                      BadLine{"spr_trim_empty 1 10 10 0 0 0 0 9 9 2 2 0 5", "trim rectangle"},
                      BadLine{"spr_trim_left 1 10 10 0 0 0 0 9 9 -1 0 5 5", "trim rectangle"},
                      BadLine{"spr_trim_wide 1 10 10 0 0 0 0 9 9 6 0 5 5", "trim rectangle"},
                      BadLine{"spr_trim_tall 1 10 10 0 0 0 0 9 9 0 1 10 10", "trim rectangle"}));

TEST(SpritesTest, TheTrimRectangleOrElseTheWholeFrame) {
    TempDir dir;
    write_file(dir.file("sprites.txt"),
               "spr_cut 2 180 180 90 90 0 0 179 179 0 26 180 154\n"
               "spr_whole 1 6 36 3 18 0 0 5 35\n");
    rt::SpriteRegistry sprites;
    ASSERT_EQ(sprites.load(dir.file("sprites.txt")), std::nullopt);
    const rt::SpriteInfo& cut = *sprites.get(0);
    EXPECT_EQ(std::vector<int>({cut.trim_x, cut.trim_y, cut.trim_w, cut.trim_h}), std::vector<int>({0, 26, 180, 154}));
    // The frame and the box stay the whole frame's.
    EXPECT_EQ(std::make_pair(cut.width, cut.height), std::make_pair(180, 180));
    EXPECT_EQ(cut.bbox_bottom, 179);
    const rt::SpriteInfo& whole = *sprites.get(1);
    EXPECT_EQ(std::vector<int>({whole.trim_x, whole.trim_y, whole.trim_w, whole.trim_h}),
              std::vector<int>({0, 0, 6, 36}));
    // The trim fields are left out of the initializer and so are zero; add() fills in the whole
    // frame, as load() does for a line without them.
    const rt::SpriteInfo& added = *sprites.get(sprites.add({"spr_added", 1, 50, 40, 0, 0, 0, 0, 49, 39, {}}));
    EXPECT_EQ(std::vector<int>({added.trim_x, added.trim_y, added.trim_w, added.trim_h}),
              std::vector<int>({0, 0, 50, 40}));
}

struct QuadCase {
    double x, y, xscale, yscale;
};

class ImageQuadTest : public ::testing::TestWithParam<QuadCase> {};

// The trimmed image's edges land where frame columns 7 and 97 and rows 20
// and 100 of the whole 120x120 frame (origin 60, 60) land, at any scale,
// mirrored too: the whole frame's quad, interpolated.
TEST_P(ImageQuadTest, TheTrimmedImageLandsWhereItsPixelsOfTheWholeFrameWould) {
    rt::SpriteRegistry sprites;
    // The trim starts at 7, 20 and measures 90 by 80, so its far edges are 7 + 90 = 97 and 20 + 80
    // = 100.
    const rt::SpriteInfo& s = *sprites.get(sprites.add({"spr", 1, 120, 120, 60, 60, 0, 0, 119, 119, {}, 7, 20, 90, 80}));
    const QuadCase& c = GetParam();
    // A negative scale swaps the sides. At x 960 and xscale -1, left is 1020 and right is 900, so
    // column 7 lands at 1013 and column 97 at 923. The quad keeps x1 greater than x2, which is how
    // mirroring shows.
    const double left = c.x - 60 * c.xscale, right = c.x + 60 * c.xscale;
    const double top = c.y - 60 * c.yscale, bottom = c.y + 60 * c.yscale;
    const auto column = [&](double col) { return left + (right - left) * col / 120; };
    const auto row = [&](double r) { return top + (bottom - top) * r / 120; };
    const rt::ImageQuad q = rt::image_quad(s, c.x, c.y, c.xscale, c.yscale);
    EXPECT_DOUBLE_EQ(q.x1, column(7));
    EXPECT_DOUBLE_EQ(q.x2, column(97));
    EXPECT_DOUBLE_EQ(q.y1, row(20));
    EXPECT_DOUBLE_EQ(q.y2, row(100));
}

INSTANTIATE_TEST_SUITE_P(Scales, ImageQuadTest,
                         ::testing::Values(QuadCase{500, 500, 1, 1}, QuadCase{300.5, 115.25, 0.01, 0.01},
                                           QuadCase{540, 960, 0.7, 0.8}, QuadCase{960, 1262, -1, 1},
                                           QuadCase{-20, 30, -2, -0.5}));

TEST(SpritesTest, MissingFileIsAnError) {
    rt::SpriteRegistry sprites;
    auto error = sprites.load("/nonexistent/sprites.txt");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("/nonexistent/sprites.txt"), std::string::npos);
}

TEST(SpritesTest, FrameExtentsFromTheMetricsFile) {
    TempDir dir;
    rt::SpriteRegistry sprites;
    sprites.add({"spr_glyphs", 3, 90, 100, 0, 0, 0, 0, 89, 99, {}});
    // Each line gives a frame index and its first and last columns, both inclusive. Frame 1 is
    // left out to check the default, 0 to 89 for a width of 90.
    write_file(dir.file("glyphs.txt"), "0 10 79\n2 0 29\n");
    ASSERT_EQ(sprites.load_frame_extents("spr_glyphs", dir.file("glyphs.txt")), std::nullopt);
    const auto& ext = sprites.get(0)->frame_extents;
    ASSERT_EQ(ext.size(), 3u);
    EXPECT_EQ(ext[0], std::make_pair(10, 79));
    EXPECT_EQ(ext[1], std::make_pair(0, 89));  // not listed: the whole frame
    EXPECT_EQ(ext[2], std::make_pair(0, 29));

    // Frames run from 0 to 2, so index 3 on the second line is out of range and the load fails
    // there.
    write_file(dir.file("bad.txt"), "0 10 79\n3 0 10\n");
    auto error = sprites.load_frame_extents("spr_glyphs", dir.file("bad.txt"));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(":2: "), std::string::npos) << *error;
    EXPECT_EQ(sprites.get(0)->frame_extents[2], std::make_pair(0, 29));  // kept
    EXPECT_TRUE(sprites.load_frame_extents("spr_none", dir.file("glyphs.txt")).has_value());
}

// A position and scale with the room rectangle they must give, its left and top never beyond its
// right and bottom.
struct BoundsCase {
    double x, y, xscale, yscale;
    rt::Rect expected;
};

class SpriteBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

// A 120x120 frame, origin (60, 60), box columns 10..109 and rows 0..119.
TEST_P(SpriteBoundsTest, BoxAtScale) {
    rt::SpriteRegistry sprites;
    rt::SpriteId id = sprites.add({"spr", 1, 120, 120, 60, 60, 10, 0, 109, 119, {}});
    const BoundsCase& c = GetParam();
    // The last column and row are inclusive, so the far edge is one further. At scale 1 left is
    // 500 + (10 - 60) = 450 and right is 500 + (109 + 1 - 60) = 550. With xscale -2 the same
    // offsets give 600 and 400, which bounds() puts back in order, unlike image_quad().
    rt::Rect r = sprites.bounds(id, c.x, c.y, c.xscale, c.yscale);
    EXPECT_DOUBLE_EQ(r.left, c.expected.left);
    EXPECT_DOUBLE_EQ(r.top, c.expected.top);
    EXPECT_DOUBLE_EQ(r.right, c.expected.right);
    EXPECT_DOUBLE_EQ(r.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SpriteBoundsTest,
    ::testing::Values(BoundsCase{500, 500, 1, 1, {450, 440, 550, 560}},
                      BoundsCase{500, 500, 2, 0.5, {400, 470, 600, 530}},
                      BoundsCase{500, 500, 0.01, 0.01, {499.5, 499.4, 500.5, 500.6}},
                      BoundsCase{500, 500, -1, 1, {450, 440, 550, 560}},   // mirrored
                      BoundsCase{500, 500, -2, -1, {400, 440, 600, 560}},
                      BoundsCase{0, 0, 0, 1, {0, -60, 0, 60}}));           // no width

TEST(SpritesTest, NoSpriteHasEmptyBounds) {
    rt::SpriteRegistry sprites;
    EXPECT_TRUE(sprites.bounds(rt::kNoSprite, 5, 5, 1, 1).empty());
    // The registry is empty, so 3 is an id that was never given out; it is treated like kNoSprite.
    EXPECT_TRUE(sprites.bounds(3, 5, 5, 1, 1).empty());
}

}  // namespace
}  // namespace rt_test
