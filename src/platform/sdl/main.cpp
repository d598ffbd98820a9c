// The desktop front end: reads the command line, installs the game and runs
// it in a window or headless.
#include <cassert>
#include <csignal>
#include <cstdio>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/frame_loop.h"
#include "platform/sdl/options.h"
#include "platform/sdl/record_file.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/start_time.h"
#include "platform/sdl/startup.h"
#include "runtime/excerpt.h"
#include "runtime/ini.h"
#include "runtime/save_lock.h"

int main(int argc, char** argv) {
    platform::mark_main_start();
#ifdef __GLIBC__
    // Large blocks (decoded pixels, file bytes) go back to the system when
    // freed, instead of staying in glibc's heaps: its threshold would
    // otherwise grow to the size of the first large block freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // A write to a closed pipe (stderr read by a program that has quit)
    // fails instead of ending the process; no failed message stops the game.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    auto options = platform::parse_command_line(argc, argv, &error);
    if (!options) {
        platform::print_error(error + " (see --help)");
        return 2;
    }
    if (options->help) {
        const bool written = std::fputs(platform::usage_text().c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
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
    // One running game per save folder: a second one would store over the first one's progress.
    if (options->save_dir.empty()) options->save_dir = rt::SaveFolder::default_dir("tomblewusk");
    const rt::SaveFolderLock save_lock(options->save_dir);
    if (save_lock.in_use()) {
        platform::print_error("the save folder " + rt::path_excerpt(options->save_dir) +
                              " is in use by another running game; close that one first, or give another --save-dir");
        return 1;
    }
    platform::RecordFile record;
    if (!options->record_file.empty()) {
        if (auto failure = record.open(options->record_file)) {
            platform::print_error(*failure);
            return 2;
        }
    }
    // Runs beside the display check and the install; forked while this
    // process has one thread.
    if (!options->headless) platform::start_gl_probe(options->renderer);
    platform::install_stop_signals();
    rt::World world;
    // The game's checks hand every image, sound and font file to the loader,
    // whose threads decode them. Headless, all of them are decoded before the
    // game starts. A window run starts the game before they are, so its
    // stores are held until every file has decoded: a broken one stops it
    // with nothing stored.
    platform::AssetLoader assets(platform::AssetLoader::default_workers(), !options->headless,
                                 platform::first_sprite_scale(*options));
    int status = 0;
    if (options->headless) {
        if (auto failure = platform::install_game(world, *options, assets)) {
            platform::print_error(*failure);
            return 2;
        }
        // The save file is stored off the frame path; whatever is pending is
        // stored before the process ends.
        world.save_folder().use_writer_thread();
        status = platform::run_headless(world, *options, *script);
    } else {
        world.save_folder().hold_stores();
        // SDL's video starts here while the game is installed beside it; the
        // window opens while the game starts.
        platform::BackgroundInstall install(world, *options, assets);
        const std::optional<std::string> no_display = platform::start_video();
        install.display(!no_display);
        if (no_display) {
            platform::print_error(*no_display);
            return 1;
        }
        if (auto failure = install.checked()) {
            platform::print_error(*failure);
            platform::stop_video();
            return 2;
        }
        // The save folder is the install thread's until started() has joined
        // it; only then does the writer thread start, on the store that the
        // folder already has, and from then on no other thread asks for it.
        status = platform::run_windowed(world, *options, *script, assets, record, [&] {
            auto failure = install.started();
            assert(install.joined());
            if (!failure) world.save_folder().use_writer_thread();
            return failure;
        });
    }
    world.save_folder().flush();
    return status;
}
