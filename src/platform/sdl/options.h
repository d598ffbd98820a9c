// The command line of the desktop front end.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Screenshot {
    long frame = 0;    // saved right after this frame has run
    std::string file;  // PNG path
};

struct Options {
    bool help = false;
    bool headless = false;
    long frames = -1;  // stop after this many frames; negative: run until the game ends
    std::optional<unsigned long long> seed;
    std::string save_dir;
    std::string assets_dir;  // empty: the assets folder beside the binary
    std::string input_file;
    std::string record_file;  // the frames' input written here at the end, as an input script
    std::string room;
    int mode = -1;
    std::vector<Screenshot> screenshots;
    // "auto", "software" or "accelerated"; empty: TOMBLEWUSK_RENDERER, else auto.
    std::string renderer;
};

// Parses the arguments; on a bad one returns nothing and sets `error` to one line.
std::optional<Options> parse_command_line(int argc, const char* const* argv, std::string* error);

// The --help text: every option and the input script format.
std::string usage_text();

}  // namespace platform
