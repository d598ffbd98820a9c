// Small value types shared by every runtime module.
#pragma once
#include <cstdint>

namespace rt {

using KindId = int;        // entity kind number (letter tiles 3..28, cells 29..45, ...)
using SpriteId = int;      // sprite number = line of the sprite list; kNoSprite for none
using InstanceId = std::uint64_t;  // creation serial: a smaller id is an older instance

constexpr SpriteId kNoSprite = -1;
constexpr KindId kNoKind = -1;

// Axis-aligned box in room units; left/top inclusive, right/bottom exclusive.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(double px, double py) const {
        return px >= left && px < right && py >= top && py < bottom;
    }
    bool overlaps(const Rect& o) const {
        // Interval tests first: most pairs fail one of them early.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom && !empty() &&
               !o.empty();
    }
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color&) const = default;
};
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kRed{255, 0, 0};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

}  // namespace rt
