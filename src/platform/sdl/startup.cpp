#include "platform/sdl/startup.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/game.h"

namespace platform {

std::string default_assets_dir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

namespace {

// Decodes every image, sound and font with the libraries a window run uses,
// headless too: a file the game's header checks pass but SDL cannot read
// stops the run before it starts.
std::optional<std::string> decode_assets(rt::World& world, const std::string& assets_dir) {
    for (rt::SpriteId id = 0; id < world.sprites().count(); ++id) {
        const auto path = game::sprite_path(assets_dir, world.sprites().get(id)->name);
        SDL_Surface* image = IMG_Load(path.c_str());
        if (!image) return "sprite image " + path + ": " + IMG_GetError();
        SDL_FreeSurface(image);
    }
    for (const std::string& name : game::sound_names()) {
        const auto path = game::sound_path(assets_dir, name);
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return "sound " + path + ": " + SDL_GetError();
        SDL_FreeWAV(data);
        if (length == 0) return "sound " + path + ": no samples";
    }
    if (TTF_Init() != 0) return std::string("cannot start SDL_ttf: ") + TTF_GetError();
    std::optional<std::string> error;
    for (rt::FontId id = 0; id < world.fonts().count() && !error; ++id) {
        const rt::TtfFont* ttf = world.fonts().ttf_font(id);
        if (!ttf) continue;
        const auto path = (std::filesystem::path(game::fonts_dir(assets_dir)) / ttf->file).string();
        TTF_Font* font = TTF_OpenFont(path.c_str(), ttf->point_size);
        if (!font) {
            error = "font " + path + ": " + TTF_GetError();
        } else {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
    return error;
}

}  // namespace

std::optional<std::string> install_game(rt::World& world, const Options& options) {
    game::StartOptions start;
    start.assets_dir = options.assets_dir;
    start.save_dir = options.save_dir;
    start.start_room = options.room;
    start.start_mode = options.mode;
    start.seed = options.seed;
    start.check_assets = [&](rt::World& w) { return decode_assets(w, options.assets_dir); };
    return game::install(world, start);
}

std::optional<rt::InputScript> load_input(const Options& options, std::string* error) {
    if (options.input_file.empty()) return rt::InputScript{};
    return rt::InputScript::load(options.input_file, error);
}

void print_error(const std::string& line) {
    const bool prefixed = line.rfind("error:", 0) == 0;
    std::fprintf(stderr, "%s%s\n", prefixed ? "" : "error: ", line.c_str());
}

}  // namespace platform
