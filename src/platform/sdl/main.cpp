// The desktop front end: reads the command line, installs the game and runs
// it in a window or headless.
#include <cstdio>
#include <filesystem>

#include "platform/sdl/frame_loop.h"
#include "platform/sdl/options.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/startup.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = platform::parse_command_line(argc, argv, &error);
    if (!options) {
        platform::print_error(error + " (see --help)");
        return 2;
    }
    if (options->help) {
        std::fputs(platform::usage_text().c_str(), stdout);
        return 0;
    }
    if (options->assets_dir.empty()) options->assets_dir = platform::default_assets_dir();
    // Absolute, so that every path derived from it is independent of the working folder.
    options->assets_dir = std::filesystem::absolute(options->assets_dir).lexically_normal().string();
    if (options->assets_dir.size() > 1 && options->assets_dir.back() == '/') options->assets_dir.pop_back();

    const auto script = platform::load_input(*options, &error);
    if (!script) {
        platform::print_error(error);
        return 2;
    }
    // A window run without a display stops before the game is installed,
    // so that nothing is started or saved.
    if (!options->headless) {
        // Runs beside the display check and the install.
        platform::start_gl_probe(options->renderer);
        if (auto failure = platform::probe_display()) {
            platform::print_error(*failure);
            return 1;
        }
    }
    platform::install_stop_signals();
    rt::World world;
    if (auto failure = platform::install_game(world, *options)) {
        platform::print_error(*failure);
        return 2;
    }
    // The save file is stored off the frame path; whatever is pending is
    // stored before the process ends.
    world.save_folder().use_writer_thread();
    const int status = options->headless ? platform::run_headless(world, *options, *script)
                                         : platform::run_windowed(world, *options, *script);
    world.save_folder().flush();
    return status;
}
