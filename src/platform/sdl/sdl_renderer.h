// Renders the runtime's draw list through the camera view into a 1080x1920
// target texture, then letterboxes that into the window. Screenshots read
// the target, so they are 1080x1920 whatever the window's size.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_text.h"
#include "runtime/world.h"

namespace platform {

class SdlRenderer {
public:
    SdlRenderer() = default;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer();

    // The software renderer is used under SDL's offscreen and dummy video drivers.
    std::optional<std::string> open(SDL_Window* window);
    // Loads every sprite's PNG and the TTF fonts; one error line naming the file.
    std::optional<std::string> load_assets(rt::World& world, const std::string& assets_dir);

    // Draws the world's current draw list into the target.
    void draw(rt::World& world);
    // Shows the target letterboxed in the window.
    void present();
    std::optional<std::string> save_png(const std::string& path);

private:
    void draw_sprite(const rt::SpriteRegistry& sprites, const rt::SpriteCmd& cmd, rt::Color color,
                     const ViewTransform& view);
    void draw_sprite_text(rt::World& world, const rt::TextCmd& cmd, const ViewTransform& view);
    void draw_rect(const rt::RectCmd& cmd, const ViewTransform& view);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::vector<SDL_Texture*> sprites_;  // by sprite number
    SdlText text_;
};

}  // namespace platform
