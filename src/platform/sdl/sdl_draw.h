// Drawing helpers shared by the sprite and text renderers: the camera view's
// mapping from room units to an area of the output (the letterbox in the
// window, or a whole 1080x1920 picture), and one textured quad with colour,
// alpha and flips.
#pragma once
#include <SDL.h>

#include "runtime/rooms.h"
#include "runtime/types.h"

namespace platform {

struct ViewTransform {
    double left = 0, top = 0;    // room point at the area's top-left
    double sx = 1, sy = 1;       // output pixels per room unit
    double area_x = 0, area_y = 0;  // the area's top-left in output pixels

    static ViewTransform of(const rt::View& view, double area_x, double area_y, double area_w,
                            double area_h);
    double x(double room_x) const { return area_x + (room_x - left) * sx; }
    double y(double room_y) const { return area_y + (room_y - top) * sy; }
};

// Draws `src` of `texture` so that its left edge lands at room x1 and its
// right edge at x2 (x2 < x1 mirrors it), likewise top y1 and bottom y2.
void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                  const ViewTransform& view, double x1, double y1, double x2, double y2,
                  rt::Color color, double alpha);

// 0..1 to 0..255, clamped.
Uint8 to_byte(double unit);

}  // namespace platform
