// The advance width of a line of text in a TrueType font, read from the
// font's own tables (head, hhea, hmtx and a format 4 cmap), so that tests can
// measure TTF texts without the SDL front end. Kerning is left out: it only
// narrows a line, so the result is an upper bound of what SDL_ttf draws.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class TtfAdvance {
public:
    // Empty when the file cannot be read or lacks a table.
    static std::optional<TtfAdvance> load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        TtfAdvance f;
        f.data_.assign(std::istreambuf_iterator<char>(in), {});
        const auto head = f.table("head"), hhea = f.table("hhea"), hmtx = f.table("hmtx"), cmap = f.table("cmap");
        if (!head || !hhea || !hmtx || !cmap) return std::nullopt;
        f.units_per_em_ = f.u16(*head + 18);
        f.metrics_ = f.u16(*hhea + 34);
        f.hmtx_ = *hmtx;
        const std::uint16_t subtables = f.u16(*cmap + 2);
        for (std::uint16_t i = 0; i < subtables; ++i) {
            const std::size_t at = *cmap + f.u32(*cmap + 8 + 8 * i);
            if (f.u16(at) == 4) f.cmap4_ = at;
        }
        if (f.units_per_em_ == 0 || f.metrics_ == 0 || f.cmap4_ == 0) return std::nullopt;
        return f;
    }

    // Pixels at `point_size` (SDL_ttf's 72 dpi: one point is one pixel).
    double width(const std::string& line, double point_size) const {
        double units = 0;
        for (unsigned char c : line) units += advance(glyph(c));
        return units * point_size / units_per_em_;
    }

private:
    std::optional<std::size_t> table(const char* tag) const {
        const std::uint16_t n = u16(4);
        for (std::uint16_t i = 0; i < n; ++i) {
            const std::size_t rec = 12 + 16 * static_cast<std::size_t>(i);
            if (std::string(data_.begin() + static_cast<long>(rec), data_.begin() + static_cast<long>(rec) + 4) == tag)
                return u32(rec + 8);
        }
        return std::nullopt;
    }
    std::uint16_t glyph(std::uint16_t code) const {
        const std::uint16_t segments = u16(cmap4_ + 6) / 2;
        const std::size_t ends = cmap4_ + 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
        for (std::uint16_t s = 0; s < segments; ++s) {
            if (code > u16(ends + 2 * s)) continue;
            const std::uint16_t start = u16(starts + 2 * s);
            if (code < start) return 0;
            const std::uint16_t delta = u16(deltas + 2 * s), offset = u16(offsets + 2 * s);
            if (offset == 0) return static_cast<std::uint16_t>(code + delta);
            const std::uint16_t g = u16(offsets + 2 * s + offset + 2 * (code - start));
            return g == 0 ? 0 : static_cast<std::uint16_t>(g + delta);
        }
        return 0;
    }
    double advance(std::uint16_t g) const { return u16(hmtx_ + 4 * static_cast<std::size_t>(g < metrics_ ? g : metrics_ - 1)); }
    std::uint16_t u16(std::size_t at) const {
        if (at + 2 > data_.size()) return 0;
        return static_cast<std::uint16_t>(static_cast<unsigned char>(data_[at]) << 8 | static_cast<unsigned char>(data_[at + 1]));
    }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2); }

    std::vector<char> data_;
    std::uint16_t units_per_em_ = 0, metrics_ = 0;
    std::size_t hmtx_ = 0, cmap4_ = 0;
};

}  // namespace test_support
