// What the windowed and headless runs share: installing the game from the
// command line's options and checking the files the front end loads itself.
#pragma once
#include <optional>
#include <string>

#include "platform/sdl/options.h"
#include "runtime/headless.h"
#include "runtime/world.h"

namespace platform {

// The assets folder installed beside the binary.
std::string default_assets_dir();

// Installs the game (which checks its lists, images, fonts, sounds and word
// list) after decoding every image, sound and font with SDL, before the save
// file is touched. On failure returns one line naming the file.
std::optional<std::string> install_game(rt::World& world, const Options& options);

// The --input script (an empty one without --input); one error line on failure.
std::optional<rt::InputScript> load_input(const Options& options, std::string* error);

// Prints an error line on stderr, prefixed with "error: " unless it has it.
void print_error(const std::string& line);

}  // namespace platform
