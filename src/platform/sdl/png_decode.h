// Sprite images decoded with libpng straight into the textures' pixel format
// (ARGB8888), whole or shrunk to the scale the window shows them at.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// 32-bit pixels in SDL_PIXELFORMAT_ARGB8888, the first texture format of
// SDL's software and OpenGL renderers, row after row. A strip of `frames`
// equal frames side by side.
struct DecodedImage {
    std::string path;  // the file, for error lines
    int width = 0, height = 0;
    int frames = 1;
    double scale = 1;  // of the file's own size
    std::vector<std::uint32_t> pixels;

    int frame_width() const { return frames > 0 ? width / frames : width; }
};

// Decodes a PNG holding `frames` frames side by side, row by row with
// libpng. At scale 1 the pixels are the file's; below it each frame is shrunk
// (rt::StripShrinker) while the rows are read, so the whole picture is never
// held. The reason on failure: libpng checks the image data's structure
// (the chunks' CRCs, already checked by rt::check_png, and the Adler-32 sum
// are not checked again).
std::optional<std::string> decode_png(const std::string& bytes, int frames, double scale, DecodedImage* out);

}  // namespace platform
