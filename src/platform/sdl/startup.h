// What the windowed and headless runs share: installing the game from the
// command line's options, its checked files handed to the asset loader.
#pragma once
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/asset_loader.h"
#include "platform/sdl/options.h"
#include "runtime/headless.h"
#include "runtime/world.h"

namespace platform {

// The assets folder installed beside the binary.
std::string default_assets_dir();

// Installs the game, which checks its lists, images, fonts, sounds and word
// list, each file read once and its bytes handed to `assets`. Headless, every
// image, sound and font is decoded before the game starts. In a window the
// game starts at once, its first room's sprites decoded first: the window
// run takes the decoded files and stops at its first frame if one is
// broken (run_windowed). `before_start`, when given, runs after the game's
// checks and before the game starts (and first reads its save file); a line
// from it stops the install. On failure returns one line naming the file.
std::optional<std::string> install_game(rt::World& world, const Options& options, AssetLoader& assets,
                                        const std::function<std::optional<std::string>()>& before_start = {});

// A window run's install, on a thread of its own while this thread starts
// SDL's video and opens the window. The game's checks run at once; the game
// starts (and first reads its save file) only once display() has said that
// a display is there: without one nothing has started, and SDL's start,
// which silences stderr, is over before anything may print.
class BackgroundInstall {
public:
    BackgroundInstall(rt::World& world, const Options& options, AssetLoader& assets);
    // Says "no display" unless told otherwise, and waits for the thread.
    ~BackgroundInstall();
    BackgroundInstall(const BackgroundInstall&) = delete;
    BackgroundInstall& operator=(const BackgroundInstall&) = delete;

    void display(bool present);
    // Waits for the game's checks: the failure line, or nothing once only
    // the start is left (which does not fail).
    std::optional<std::string> checked();
    // Waits until the game has started and joins the thread; the failure
    // line, if any. The world, its save folder included, is this thread's again.
    std::optional<std::string> started();
    bool joined() const { return !thread_.joinable(); }

private:
    std::promise<bool> display_;
    bool told_ = false;
    std::promise<bool> checks_;  // true once they have passed
    std::future<bool> checks_passed_;
    std::optional<std::string> failure_;  // the thread's, read once it has ended
    std::thread thread_;
};

// The --input script (an empty one without --input); one error line on failure.
std::optional<rt::InputScript> load_input(const Options& options, std::string* error);

// Prints an error line on stderr, prefixed with "error: " unless it has it.
void print_error(const std::string& line);

}  // namespace platform
