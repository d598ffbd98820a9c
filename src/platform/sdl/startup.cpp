#include "platform/sdl/startup.h"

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

std::optional<std::string> install_game(rt::World& world, const Options& options) {
    game::StartOptions start;
    start.assets_dir = options.assets_dir;
    start.save_dir = options.save_dir;
    start.start_room = options.room;
    start.start_mode = options.mode;
    start.seed = options.seed;
    if (auto error = game::install(world, start)) return error;

    std::error_code ec;
    for (rt::SpriteId id = 0; id < world.sprites().count(); ++id) {
        const auto path = game::sprite_path(options.assets_dir, world.sprites().get(id)->name);
        if (!std::filesystem::is_regular_file(path, ec)) return "sprite image " + path + ": missing";
    }
    return std::nullopt;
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
