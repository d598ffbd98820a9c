// Fuzzes the command line: NUL-separated arguments give options or one error
// line, never a crash; accepted options hold together.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"tomblewusk"};
    // at may equal the size, so empty input still gives one empty argument, as does a NUL at the
    // end. The limit of 64 includes the program name.
    for (std::size_t at = 0; at <= bytes.size() && args.size() < 64;) {
        const auto end = std::min(bytes.find('\0', at), bytes.size());
        args.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> argv;
    // Pointers are taken only once args is complete: growing it could move the strings and leave
    // earlier pointers dangling.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::string error;
    const auto options = platform::parse_command_line(static_cast<int>(argv.size()), argv.data(), &error);
    if (!options) {
        // A refusal must explain itself in exactly one line, so an empty message fails too.
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (options->mode >= 0 && options->room.empty()) std::abort();
    if (options->headless && !options->screenshots.empty()) std::abort();
    for (const auto& shot : options->screenshots) {
        if (shot.frame < 1 || shot.file.empty()) std::abort();
    }
    return 0;
}
