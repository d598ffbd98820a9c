#include "platform/sdl/png_decode.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "runtime/image_shrink.h"

namespace platform {
namespace {

// The game's check has held the size to the sprite list's; this bound only
// keeps the arithmetic below in range.
constexpr png_uint_32 kMostSide = 1u << 16;

// The reader's input and its last error. libpng leaves a failing call by
// longjmp, so the functions that call it (read_header, read_rows) hold no
// object with a destructor, and the message is copied into a plain array.
struct PngInput {
    const unsigned char* data = nullptr;
    std::size_t size = 0, at = 0;
    char why[256] = "";
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (in->size - in->at < n) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(in->why, sizeof in->why, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    int passes = 1;  // more than one when interlaced
    std::size_t row_bytes = 0;
};

// Reads up to the image data and asks for 8-bit ARGB8888 (as a number in
// memory), whatever the file's colour type.
bool read_header(png_structp png, png_infop info, Header* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &h->width, &h->height, &depth, &colour, nullptr, nullptr, nullptr);
    png_set_expand(png);  // palette and low depths to 8 bits, tRNS to alpha
    if (depth == 16) png_set_strip_16(png);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    const bool little = std::endian::native == std::endian::little;
    if (little) {
        png_set_bgr(png);  // B G R A in memory
    } else {
        png_set_swap_alpha(png);  // A R G B in memory
    }
    if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    h->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h->row_bytes = png_get_rowbytes(png, info);
    return true;
}

// The rows through `rows`, which holds one row, or the whole picture when
// there is no sink (the file's own size) or the file is interlaced (each
// pass fills in every row); each row into `sink` when there is one.
bool read_rows(png_structp png, const Header& h, std::uint32_t* rows, rt::StripShrinker* sink) {
    if (setjmp(png_jmpbuf(png))) return false;
    const auto height = static_cast<std::size_t>(h.height);
    const bool whole = sink == nullptr || h.passes > 1;
    for (int pass = 0; pass < h.passes; ++pass) {
        for (std::size_t y = 0; y < height; ++y) {
            std::uint32_t* row = whole ? rows + y * h.width : rows;
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            if (!whole) sink->add_row(row);
        }
    }
    if (sink && whole) {
        for (std::size_t y = 0; y < height; ++y) sink->add_row(rows + y * h.width);
    }
    png_read_end(png, nullptr);  // the chunks after the image data are checked too
    return true;
}

std::optional<std::string> decode(const std::string& bytes, int frames, double scale, DecodedImage* out) {
    PngInput in;
    in.data = reinterpret_cast<const unsigned char*>(bytes.data());
    in.size = bytes.size();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::string("out of memory");
    }
    png_set_read_fn(png, &in, read_bytes);
    // The game's check has verified every chunk's CRC in these very bytes
    // (rt::check_png): they are not computed again, nor the image data's
    // Adler-32 sum.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#if defined(PNG_IGNORE_ADLER32)
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    std::optional<std::string> why;
    Header h;
    if (!read_header(png, info, &h)) {
        why = in.why;
    } else if (h.width > kMostSide || h.height > kMostSide || h.width % static_cast<png_uint_32>(frames) != 0) {
        why = "too large to decode";
    } else if (h.row_bytes != h.width * 4u) {
        why = "unexpected pixel layout";
    } else {
        const int frame_w = static_cast<int>(h.width) / frames;
        const int height = static_cast<int>(h.height);
        if (scale >= 1) {
            // The file's own pixels, read straight into place.
            out->width = static_cast<int>(h.width);
            out->height = height;
            out->pixels.resize(static_cast<std::size_t>(h.width) * h.height);
            if (!read_rows(png, h, out->pixels.data(), nullptr)) why = in.why;
        } else {
            out->width = frames * std::min(frame_w, rt::scaled_side(frame_w, scale));
            out->height = std::min(height, rt::scaled_side(height, scale));
            out->pixels.assign(static_cast<std::size_t>(out->width) * out->height, 0);
            rt::StripShrinker sink(frames, frame_w, height, scale, out->pixels.data());
            std::vector<std::uint32_t> rows(static_cast<std::size_t>(h.width) * (h.passes > 1 ? h.height : 1));
            if (!read_rows(png, h, rows.data(), &sink)) why = in.why;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (why) out->pixels = {};
    return why;
}

}  // namespace

std::optional<std::string> decode_png(const std::string& bytes, int frames, double scale, DecodedImage* out) {
    out->frames = frames > 0 ? frames : 1;
    out->scale = std::min(scale, 1.0);
    return decode(bytes, out->frames, out->scale, out);
}

}  // namespace platform
