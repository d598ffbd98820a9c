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
};

class SpriteRegistry {
public:
    // Reads "name frames w h ox oy bl bt br bb" lines; '#' lines are comments.
    // Returns an error message naming the file and line, or nothing on success.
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
    // Inline: every overlap, point and press test comes through here.
    Rect bounds(SpriteId id, double x, double y, double xscale, double yscale) const {
        const SpriteInfo* s = get(id);
        if (!s) return Rect{};
        Rect r{x + (s->bbox_left - s->origin_x) * xscale, y + (s->bbox_top - s->origin_y) * yscale,
               x + (s->bbox_right + 1 - s->origin_x) * xscale,
               y + (s->bbox_bottom + 1 - s->origin_y) * yscale};
        // A mirrored sprite turns its box inside out.
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        return r;
    }

private:
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, SpriteId> by_name_;  // look-ups by name happen every frame
};

}  // namespace rt
