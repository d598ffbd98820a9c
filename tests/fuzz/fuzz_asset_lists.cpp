// Fuzzes sprites.txt, spr_glyphs.txt and fonts.txt readers and the image,
// sound and font header checks: whatever the bytes, an answer without a
// crash, a huge allocation or an overflow; what is accepted is in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game.h"
#include "runtime/asset_check.h"
#include "runtime/sprites.h"

namespace {

// Feeds one input to the sprite, glyph and font list readers and to the PNG, WAV and TTF checks,
// and aborts with a message when something they accepted breaks a bound; the fuzzer reports the
// abort as a crash. The sprite and glyph readers take paths, so their bytes go through two scratch
// files that each input overwrites. The other readers get the whole input from memory. A refusal
// is a valid answer and ends only that reader's part.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_asset_lists: %s\n", what);
        std::abort();
    }
}

std::string scratch_file(const char* name) {
    // Made once per process, on the first call; later inputs reuse the folder.
    static const std::string dir = [] {
        char pattern[] = "/tmp/fuzz-asset-lists-XXXXXX";
        const char* made = mkdtemp(pattern);
        check(made != nullptr, "mkdtemp failed");
        return std::string(made);
    }();
    return dir + "/" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first part is the sprite list, the rest after a NUL the glyph metrics.
    const auto nul = bytes.find('\0');
    // "ab\0cd" gives the list "ab" and the glyphs "cd"; without a NUL the whole input is the list.
    const std::string list = bytes.substr(0, nul), glyphs = nul == std::string::npos ? "" : bytes.substr(nul + 1);
    const std::string list_path = scratch_file("sprites.txt"), glyph_path = scratch_file("spr_glyphs.txt");
    // The unnamed stream closes at the end of the statement, so the bytes are on file before load
    // reads them.
    std::ofstream(list_path, std::ios::binary) << list;
    std::ofstream(glyph_path, std::ios::binary) << glyphs;
    rt::SpriteRegistry sprites;
    // An empty result means the list was accepted.
    if (!sprites.load(list_path)) {
        for (rt::SpriteId id = 0; id < sprites.count(); ++id) {
            const rt::SpriteInfo& s = *sprites.get(id);
            // Widening frames first keeps both products from overflowing int.
            check(s.frames >= 1 && s.frames <= rt::kMostSpriteFrames && s.width >= 1 && s.height >= 1 &&
                      s.width <= rt::kMostFrameWidth && s.height <= rt::kMostFrameHeight &&
                      static_cast<long long>(s.frames) * s.width <= rt::kMostSpriteImageWidth &&
                      static_cast<long long>(s.frames) * s.trim_w * s.trim_h <= rt::kMostSpriteImagePixels,
                  "sprite out of bounds");
            // An origin may equal the width or height, just past the last pixel.
            check(s.origin_x >= 0 && s.origin_x <= s.width && s.origin_y >= 0 && s.origin_y <= s.height,
                  "origin out of bounds");
            check(s.trim_x >= 0 && s.trim_y >= 0 && s.trim_w >= 1 && s.trim_h >= 1 && s.trim_x + s.trim_w <= s.width &&
                      s.trim_y + s.trim_h <= s.height,
                  "trim rectangle out of bounds");
        }
        if (sprites.count() > 0 && !sprites.load_frame_extents(sprites.get(0)->name, glyph_path)) {
            const rt::SpriteInfo& s = *sprites.get(0);
            // right is inclusive: at width 10 it reaches 9 at most, and left == right is one
            // column.
            for (const auto& [left, right] : s.frame_extents)
                check(left >= 0 && left <= right && right < s.width, "extent out of bounds");
        }
    }
    std::vector<rt::TtfFont> fonts;
    if (!game::read_font_list(bytes, &fonts)) {
        for (const auto& f : fonts) check(f.point_size >= 1 && f.point_size <= 1000, "point size out of bounds");
    }
    rt::ImageSize image;
    if (!rt::check_png(bytes, &image)) check(image.width > 0 && image.height > 0, "PNG without a size");
    (void)rt::check_wav(bytes);
    (void)rt::check_ttf(bytes);
    return 0;
}
