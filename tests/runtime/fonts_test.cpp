// Sprite-font layout: proportional advance with separation, alignment,
// wrapping, line breaks, line separation and scale.
#include <gtest/gtest.h>

#include "runtime/fonts.h"

namespace rt_test {
namespace {

// Glyph frames 100 wide and 80 high: 'A' drawn in columns 20..79 (60 wide),
// 'B' in 10..49 (40 wide), the blank 30 wide; separation -10.
class FontTest : public ::testing::Test {
protected:
    rt::SpriteRegistry sprites;
    rt::FontRegistry fonts;
    rt::FontId font = rt::kNoFont;

    FontTest() {
        rt::SpriteId glyphs =
            sprites.add({"spr_glyphs", 3, 100, 80, 0, 0, 0, 0, 99, 79, {{20, 79}, {10, 49}, {0, 29}}});
        // A character's place in the string is its frame: A is 0, B is 1 and the blank is 2. The
        // sprite has to be registered first, because the font refers to it by id.
        font = fonts.add_sprite_font("fnt", rt::SpriteFont{glyphs, "AB ", true, -10});
    }

    // Anchors the text at (1000, 500), the point all expected positions below are counted from.
    // Wrapping, scale and line separation keep their defaults unless a test sets them.
    rt::TextCmd text(const std::string& s, rt::HAlign h = rt::HAlign::left,
                     rt::VAlign v = rt::VAlign::top) const {
        rt::TextCmd cmd;
        cmd.font = font;
        cmd.text = s;
        cmd.x = 1000;
        cmd.y = 500;
        cmd.halign = h;
        cmd.valign = v;
        return cmd;
    }
};

struct WidthCase {
    const char* line;
    double width;
};

class LineWidthTest : public FontTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LineWidthTest, SumOfExtentsWithTheSeparationBetweenGlyphs) {
    // Separation counts only between glyphs: "A B" is 60 + 30 + 40 - 2 * 10 = 110. An unmapped
    // character adds neither width nor separation, so "AzB" measures the same as "AB", and an
    // empty line is 0 rather than negative.
    EXPECT_DOUBLE_EQ(fonts.line_width(font, sprites, GetParam().line), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineWidthTest,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"A", 60}, WidthCase{"AB", 90},
                                           WidthCase{"A B", 110}, WidthCase{"AzB", 90},  // z unmapped
                                           WidthCase{"BBB", 100}));

TEST_F(FontTest, GlyphsAdvanceByTheirExtentPlusSeparation) {
    auto quads = fonts.layout(text("AB"), sprites);
    ASSERT_EQ(quads.size(), 2u);
    // 'A' starts its drawn extent at x 1000: its frame goes 20 further left.
    EXPECT_EQ(quads[0].frame, 0);
    EXPECT_DOUBLE_EQ(quads[0].x, 980);
    EXPECT_DOUBLE_EQ(quads[0].y, 500);
    // 'B' starts at 1000 + 60 - 10.
    EXPECT_EQ(quads[1].frame, 1);
    // The 10 taken off here is the blank margin left of B's extent, which starts at column 10. It
    // is not the separation, which is already in the 1050.
    EXPECT_DOUBLE_EQ(quads[1].x, 1050 - 10);
}

struct AlignCase {
    rt::HAlign h;
    rt::VAlign v;
    // Where A's drawn pixels begin, not its frame, and the top edge of the block.
    double first_extent_x, top;
};

class AlignTest : public FontTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, LineIsPlacedByItsWidthAndTheBlockByItsHeight) {
    const AlignCase& c = GetParam();
    auto quads = fonts.layout(text("AB", c.h, c.v), sprites);  // 90 wide, 80 high
    ASSERT_EQ(quads.size(), 2u);
    // The quad holds the frame's position, so A's 20 blank columns are added back to reach its
    // extent.
    EXPECT_DOUBLE_EQ(quads[0].x + 20, c.first_extent_x);
    EXPECT_DOUBLE_EQ(quads[0].y, c.top);
}

// Centring takes off half of 90 and half of 80, giving 955 and 460. Right and bottom take off the
// whole, giving 910 and 420.
INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{rt::HAlign::left, rt::VAlign::top, 1000, 500},
                                           AlignCase{rt::HAlign::center, rt::VAlign::middle, 955, 460},
                                           AlignCase{rt::HAlign::right, rt::VAlign::bottom, 910, 420}));

TEST_F(FontTest, ScaleMultipliesEveryDistance) {
    rt::TextCmd cmd = text("AB", rt::HAlign::center, rt::VAlign::middle);
    cmd.xscale = 2;
    cmd.yscale = 0.5;
    auto quads = fonts.layout(cmd, sprites);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_DOUBLE_EQ(quads[0].x, 1000 - 90 - 40);  // half of 180, then 20 * 2 to the frame
    // The glyph height of 80 becomes 40 at half scale, and the middle alignment moves up by half
    // of that.
    EXPECT_DOUBLE_EQ(quads[0].y, 500 - 20);
    // From the line's start at 910, A advances (60 - 10) * 2 = 100, then B's margin of 10 counts
    // as 20. The separation is scaled along with the widths.
    EXPECT_DOUBLE_EQ(quads[1].x, 910 + 100 - 20);
    EXPECT_DOUBLE_EQ(quads[0].xscale, 2);
    EXPECT_DOUBLE_EQ(quads[0].yscale, 0.5);
}

struct WrapCase {
    const char* text;
    // A negative width turns wrapping off, leaving only the newlines to break the text.
    double wrap_width;
    std::vector<std::string> lines;
};

class WrapTest : public FontTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, BreaksAtNewlinesAndAtSpacesBeyondTheWidth) {
    // The limit is inclusive: 190 holds "AB AB" and 189 breaks it. The blank at the break belongs
    // to neither line, and empty text still gives one empty line.
    EXPECT_EQ(fonts.wrap(font, sprites, GetParam().text, GetParam().wrap_width), GetParam().lines);
}

// "AB" is 90 wide, "AB AB" 60 + 40 + 30 + 60 + 40 - 4 * 10 = 190.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(WrapCase{"AB AB", -1, {"AB AB"}}, WrapCase{"AB AB", 190, {"AB AB"}},
                      WrapCase{"AB AB", 189, {"AB", "AB"}}, WrapCase{"A\nB", -1, {"A", "B"}},
                      WrapCase{"ABABAB A", 50, {"ABABAB", "A"}},  // a long word stays whole
                      WrapCase{"A\n B", 1000, {"A", " B"}},       // a leading blank is kept
                      WrapCase{"", 100, {""}}));

TEST_F(FontTest, LinesAreTheLineSeparationApartByDefaultTheGlyphHeight) {
    auto quads = fonts.layout(text("A\nB"), sprites);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_DOUBLE_EQ(quads[1].y - quads[0].y, 80);
    rt::TextCmd cmd = text("AB AB", rt::HAlign::center, rt::VAlign::middle);
    // Fits one "AB" of 90 but not the 190 of both, so the text becomes two lines.
    cmd.wrap_width = 100;
    cmd.line_sep = 100;
    quads = fonts.layout(cmd, sprites);
    ASSERT_EQ(quads.size(), 4u);  // the blank at the break is dropped
    // The block is one line separation plus the height of the last line, 180 in all, so its top is
    // at 410 and the second line's at 510.
    EXPECT_DOUBLE_EQ(quads[0].y, 500 - (100 + 80) / 2.0);
    EXPECT_DOUBLE_EQ(quads[2].y, quads[0].y + 100);
    // Quad 2 is the A of the second line. Both lines are 90 wide, so they start at the same x.
    EXPECT_DOUBLE_EQ(quads[2].x, quads[0].x);  // each line centred by itself
}

TEST_F(FontTest, RegistryFindsFontsByName) {
    rt::FontId ttf = fonts.add_ttf_font({"fnt_test", "fnt_test.ttf", 32});
    EXPECT_EQ(fonts.find("fnt"), font);
    EXPECT_EQ(fonts.find("fnt_test"), ttf);
    EXPECT_EQ(fonts.find("nope"), rt::kNoFont);
    EXPECT_EQ(fonts.name(ttf), "fnt_test");
    // An id answers only through the accessor of its own kind; the other returns null. Callers can
    // use that to tell the two kinds of font apart.
    EXPECT_NE(fonts.ttf_font(ttf), nullptr);
    EXPECT_EQ(fonts.sprite_font(ttf), nullptr);
    // Sprite-font measuring gives 0 for a font of the other kind instead of failing.
    EXPECT_EQ(fonts.line_width(ttf, sprites, "AB"), 0);
    EXPECT_TRUE(fonts.layout(rt::TextCmd{}, sprites).empty());
}

}  // namespace
}  // namespace rt_test
