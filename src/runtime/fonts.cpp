/*
 * Keeps fonts in a list where a font's position is its id, and turns text commands into placed
 * glyphs. layout resolves the font and its glyph sprite, has wrap cut the text into lines, then
 * walks a pen along them. wrap and layout both measure with line_width, and measuring and placing
 * both go through glyph_of, so a line takes the room that was measured for it. A change to how
 * glyphs advance must therefore be made in both line_width and layout.
 */
#include "runtime/fonts.h"

#include <algorithm>

namespace rt {
namespace {

struct Glyph {
    int frame = 0;
    int left = 0;      // first drawn column within the frame
    double width = 0;  // drawn width (proportional) or frame width
};

// The glyph of one character, or nothing when the map lacks it.
std::optional<Glyph> glyph_of(const SpriteFont& f, const SpriteInfo& s, char c) {
    // The first match gives the frame, so a character repeated in the map uses its earlier place.
    // Characters mapped past the sprite's last frame count as lacking.
    auto index = f.map.find(c);
    if (index == std::string::npos || static_cast<int>(index) >= s.frames) return std::nullopt;
    Glyph g;
    g.frame = static_cast<int>(index);
    g.width = s.width;
    if (f.proportional && index < s.frame_extents.size()) {
        auto [left, right] = s.frame_extents[index];
        g.left = left;
        // Both columns are inclusive, hence the + 1: columns 3 to 10 are 8 wide.
        g.width = right - left + 1;
    }
    return g;
}

std::vector<std::string> split_lines(const std::string& text) {
    // Starting with one line makes empty text one empty line, and a final '\n' adds an empty line
    // after it.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

FontId FontRegistry::add_sprite_font(const std::string& name, SpriteFont f) {
    fonts_.push_back(Entry{name, std::move(f), std::nullopt});
    return count() - 1;
}

FontId FontRegistry::add_ttf_font(TtfFont f) {
    std::string name = f.name;
    fonts_.push_back(Entry{std::move(name), std::nullopt, std::move(f)});
    return count() - 1;
}

FontId FontRegistry::find(const std::string& name) const {
    for (int i = 0; i < count(); ++i)
        if (fonts_[static_cast<std::size_t>(i)].name == name) return i;
    return kNoFont;
}

// The pointer reaches into fonts_, so adding a font may leave it dangling. A TTF font's id gives
// null, as does one out of range.
const SpriteFont* FontRegistry::sprite_font(FontId id) const {
    if (id < 0 || id >= count()) return nullptr;
    const auto& e = fonts_[static_cast<std::size_t>(id)];
    return e.sprite ? &*e.sprite : nullptr;
}

const TtfFont* FontRegistry::ttf_font(FontId id) const {
    if (id < 0 || id >= count()) return nullptr;
    const auto& e = fonts_[static_cast<std::size_t>(id)];
    return e.ttf ? &*e.ttf : nullptr;
}

const std::string& FontRegistry::name(FontId id) const {
    static const std::string none;
    if (id < 0 || id >= count()) return none;
    return fonts_[static_cast<std::size_t>(id)].name;
}

// From the left of the first glyph's drawn extent to the right of the last's:
// the separation goes between glyphs only.
double FontRegistry::line_width(FontId id, const SpriteRegistry& sprites,
                                const std::string& line) const {
    const SpriteFont* f = sprite_font(id);
    const SpriteInfo* s = f ? sprites.get(f->glyphs) : nullptr;
    if (!s) return 0;
    double width = 0;
    int glyphs = 0;
    for (char c : line) {
        if (auto g = glyph_of(*f, *s, c)) {
            width += g->width;
            ++glyphs;
        }
    }
    // Glyphs 10, 12 and 8 wide with a separation of 2 make 30 + 2 * 2 = 34.
    if (glyphs > 1) width += (glyphs - 1) * f->separation;
    return width;
}

// Breaks at '\n', then at spaces wherever a line would grow wider than the
// wrap width; a word wider than the wrap width stands on a line of its own.
std::vector<std::string> FontRegistry::wrap(FontId id, const SpriteRegistry& sprites,
                                            const std::string& text, double wrap_width) const {
    std::vector<std::string> paragraphs = split_lines(text);
    if (wrap_width < 0) return paragraphs;
    std::vector<std::string> lines;
    for (const std::string& para : paragraphs) {
        std::string line;
        // A flag, not a test for an empty line: in " a" the first word is empty, and the space
        // before the "a" must still be kept.
        bool first_word = true;
        std::size_t start = 0;
        while (true) {
            std::size_t end = para.find(' ', start);
            std::string word = para.substr(start, end == std::string::npos ? end : end - start);
            if (first_word) {
                line = word;
                first_word = false;
            } else if (std::string longer = line + ' ' + word;
                       line_width(id, sprites, longer) <= wrap_width) {
                line = std::move(longer);
            } else {
                // The space at the break goes to neither line.
                lines.push_back(std::move(line));
                line = word;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Vertical alignment uses the block's drawn height: the line separation
// between line tops plus one glyph height for the last line.
std::vector<GlyphQuad> FontRegistry::layout(const TextCmd& cmd, const SpriteRegistry& sprites) const {
    std::vector<GlyphQuad> quads;
    const SpriteFont* f = sprite_font(cmd.font);
    const SpriteInfo* s = f ? sprites.get(f->glyphs) : nullptr;
    if (!s) return quads;
    std::vector<std::string> lines = wrap(cmd.font, sprites, cmd.text, cmd.wrap_width);
    const double sep = cmd.line_sep < 0 ? s->height : cmd.line_sep;
    const double block_height = (static_cast<double>(lines.size()) - 1) * sep + s->height;
    double top = cmd.y;
    if (cmd.valign == VAlign::middle) top -= block_height * cmd.yscale / 2;
    if (cmd.valign == VAlign::bottom) top -= block_height * cmd.yscale;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double width = line_width(cmd.font, sprites, lines[i]) * cmd.xscale;
        double pen = cmd.x;
        if (cmd.halign == HAlign::center) pen -= width / 2;
        if (cmd.halign == HAlign::right) pen -= width;
        const double y = top + static_cast<double>(i) * sep * cmd.yscale;
        for (char c : lines[i]) {
            auto g = glyph_of(*f, *s, c);
            if (!g) continue;
            // Shifts the frame so that its first drawn column lands on the pen: with left 3,
            // xscale 2 and the pen at 100, the frame goes to 94.
            quads.push_back(GlyphQuad{g->frame, pen - g->left * cmd.xscale, y, cmd.xscale, cmd.yscale});
            pen += (g->width + f->separation) * cmd.xscale;
        }
    }
    return quads;
}

}  // namespace rt
