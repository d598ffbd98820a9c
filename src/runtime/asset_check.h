// Start-up checks of asset files without decoding libraries: a file must be
// a regular file of sane size, and images, sounds and fonts must have whole,
// consistent headers. Headless runs check what a window run loads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// Reads a whole regular file of at most `most_bytes`. On failure returns the
// reason ("file missing", "not a regular file", ...), without the path.
std::optional<std::string> read_asset_file(const std::string& path, std::uintmax_t most_bytes, std::string* out);

struct ImageSize {
    int width = 0, height = 0;
};

// A PNG: signature, IHDR first, every chunk whole with a right CRC, image
// data present, IEND last. Returns the reason it is not one.
std::optional<std::string> check_png(const std::string& bytes, ImageSize* size);
// A RIFF WAVE of PCM or float samples with a format chunk and a non-empty,
// whole data chunk.
std::optional<std::string> check_wav(const std::string& bytes);
// A TrueType or OpenType font whose table directory lies within the file and
// holds the tables text rendering needs.
std::optional<std::string> check_ttf(const std::string& bytes);

}  // namespace rt
