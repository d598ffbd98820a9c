// Sprite registry: size, origin, collision box and frame count of every sprite,
// readable without any graphics so that headless runs test the same bounds.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace rt {

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 0, height = 0;        // one frame, pixels = room units at scale 1
    int origin_x = 0, origin_y = 0;   // the point an instance's position refers to
    int bbox_left = 0, bbox_top = 0;  // collision box, inclusive pixel columns/rows
    int bbox_right = 0, bbox_bottom = 0;
    // Drawn extent of each frame (inclusive columns), used by proportional sprite
    // fonts; empty unless loaded from a metrics file.
    std::vector<std::pair<int, int>> frame_extents;
    // The part of every frame the image holds: the asset tools cut each frame
    // to the rectangle round its drawn pixels, so the image is a strip of
    // `frames` pieces of trim_w x trim_h, piece n being frame n's pixels from
    // (trim_x, trim_y). Only drawing uses it; the size, origin and box above
    // stay those of the whole frame. add() makes a 0 width or height the
    // whole frame.
    int trim_x = 0, trim_y = 0;
    int trim_w = 0, trim_h = 0;
};

// Where a sprite's image lands for an instance at (x, y) with these scales,
// in room units: frame pixel p lands at x + (p - origin) * scale, as for the
// whole frame, so a negative scale mirrors the image about the origin (x2 < x1).
struct ImageQuad {
    double x1 = 0, y1 = 0;  // the image's left and top edges
    double x2 = 0, y2 = 0;  // its right and bottom edges
};
inline ImageQuad image_quad(const SpriteInfo& s, double x, double y, double xscale, double yscale) {
    return ImageQuad{x + (s.trim_x - s.origin_x) * xscale, y + (s.trim_y - s.origin_y) * yscale,
                     x + (s.trim_x + s.trim_w - s.origin_x) * xscale,
                     y + (s.trim_y + s.trim_h - s.origin_y) * yscale};
}

// Bounds of the sprite list, which follow what the game draws in its
// 1080x1920 view: a frame is at most twice the view on each side, and the
// image of a sprite (its trimmed frames side by side) holds at most four
// views' pixels, the largest frame's.
constexpr int kMostSpriteFrames = 4096;
constexpr int kMostFrameWidth = 2 * 1080, kMostFrameHeight = 2 * 1920;
constexpr long long kMostSpriteImageWidth = 65536;
constexpr long long kMostSpriteImagePixels = 4LL * 1080 * 1920;

class SpriteRegistry {
public:
    // Reads "name frames w h ox oy bl bt br bb [tx ty tw th]" lines; '#' lines
    // are comments. The last four, the trim rectangle inside the frame, may be
    // left out for an image of whole frames. Returns an error message naming
    // the file and line, or nothing on success.
    std::optional<std::string> load(const std::string& path);
    // Reads "index left right" lines into the frame extents of sprite `name`.
    std::optional<std::string> load_frame_extents(const std::string& name, const std::string& path);

    SpriteId add(SpriteInfo info);  // appends; returns its number
    const SpriteInfo* get(SpriteId id) const {
        if (id < 0 || id >= count()) return nullptr;
        return &sprites_[static_cast<std::size_t>(id)];
    }
    SpriteId find(const std::string& name) const;  // kNoSprite when missing
    int count() const { return static_cast<int>(sprites_.size()); }

    // Collision box of a sprite placed at (x, y) with the given scales.
    // Inline and without branches to mispredict: every overlap, point and
    // press test comes through here.
    Rect bounds(SpriteId id, double x, double y, double xscale, double yscale) const {
        if (id < 0 || id >= count()) return Rect{};
        const BoxEdges& e = box_edges_[static_cast<std::size_t>(id)];
        const double left = x + e.left * xscale, right = x + e.right * xscale;
        const double top = y + e.top * yscale, bottom = y + e.bottom * yscale;
        // A mirrored sprite turns its box inside out.
        const bool flip_x = left > right, flip_y = top > bottom;
        return Rect{flip_x ? right : left, flip_y ? bottom : top, flip_x ? left : right, flip_y ? top : bottom};
    }

private:
    // The collision box's edges from the origin at scale 1 (right and bottom
    // exclusive), one per sprite, packed for bounds().
    struct BoxEdges {
        double left, top, right, bottom;
    };
    std::vector<SpriteInfo> sprites_;
    std::vector<BoxEdges> box_edges_;
    std::unordered_map<std::string, SpriteId> by_name_;  // look-ups by name happen every frame
};

}  // namespace rt
