// Fonts: sprite fonts built from a glyph sprite and a character map (laid out
// here, so tests and every backend agree), and TTF fonts that only a backend
// can shape (the runtime knows their name, file and size).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/draw_list.h"
#include "runtime/sprites.h"

namespace rt {

struct SpriteFont {
    SpriteId glyphs = kNoSprite;
    std::string map;          // character i is frame i of the glyph sprite
    bool proportional = true; // advance by each glyph's drawn extent
    int separation = 0;       // added between neighbouring glyphs (may be negative)
};

struct TtfFont {
    std::string name;  // e.g. "fnt_test"
    std::string file;  // path relative to the fonts folder
    int point_size = 32;
};

// One placed glyph of a laid-out sprite-font text, in room units.
struct GlyphQuad {
    int frame = 0;
    double x = 0, y = 0;  // where the glyph frame's top-left corner goes
    double xscale = 1, yscale = 1;
};

class FontRegistry {
public:
    FontId add_sprite_font(const std::string& name, SpriteFont f);
    FontId add_ttf_font(TtfFont f);
    FontId find(const std::string& name) const;  // kNoFont when missing
    const SpriteFont* sprite_font(FontId id) const;
    const TtfFont* ttf_font(FontId id) const;
    const std::string& name(FontId id) const;
    int count() const { return static_cast<int>(fonts_.size()); }

    // Width of one line (no wrapping) in unscaled units; 0 for TTF fonts.
    double line_width(FontId id, const SpriteRegistry& sprites, const std::string& line) const;
    // Lays out a sprite-font text command: wrapping at spaces, '\n' breaks,
    // alignment and scale. Characters outside the map are skipped.
    std::vector<GlyphQuad> layout(const TextCmd& cmd, const SpriteRegistry& sprites) const;
    // The lines a text breaks into at a wrap width (unscaled units).
    std::vector<std::string> wrap(FontId id, const SpriteRegistry& sprites, const std::string& text,
                                  double wrap_width) const;

private:
    struct Entry {
        std::string name;
        std::optional<SpriteFont> sprite;
        std::optional<TtfFont> ttf;
    };
    std::vector<Entry> fonts_;
};

}  // namespace rt
