#include "runtime/instance.h"

#include "runtime/world.h"

namespace rt {

void Instance::on_draw(World& w) {
    if (visible && sprite != kNoSprite) w.draw().sprite(sprite, frame, x, y, xscale, yscale, alpha);
}

}  // namespace rt
