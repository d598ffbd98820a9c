/*
 * Judges from a file's structure whether its bytes are a whole PNG, WAV or font, decoding no
 * pixels, samples or glyphs. The functions in the header return std::nullopt for success and
 * otherwise a short reason. Each checker works on bytes already in memory and stops at the first
 * thing wrong. The byte readers and the CRC helper test no bounds, so a checker has to prove that
 * a field lies inside the string before it reads it; keep that order when adding fields.
 */
#include "runtime/asset_check.h"

#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "runtime/ini.h"

namespace rt {
namespace {

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // The cast matters where char is signed: byte 0x89 would otherwise widen to 0xffffff89 and
    // overwrite the bytes already gathered.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint32_t be16(const std::string& b, std::size_t at) {
    return std::uint32_t{static_cast<unsigned char>(b[at])} << 8 | static_cast<unsigned char>(b[at + 1]);
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // The test comes before the decrement, so the unsigned i runs 3, 2, 1, 0 and the highest byte
    // goes in first.
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint32_t le16(const std::string& b, std::size_t at) {
    return std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 8 | static_cast<unsigned char>(b[at]);
}

// A PNG chunk's CRC, by zlib (several bytes a step, not one).
std::uint32_t chunk_crc(const std::string& b, std::size_t from, std::size_t count) {
    return static_cast<std::uint32_t>(
        ::crc32_z(::crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(b.data() + from), count));
}

}  // namespace

// The save folder's reader: a regular file only, read to its end whatever
// size it reports (files of /proc say 0), and never more than the bound.
std::optional<std::string> read_asset_file(const std::string& path, std::uintmax_t most_bytes, std::string* out) {
    FileRead read = read_bounded_file(path, static_cast<std::size_t>(most_bytes));
    switch (read.kind) {
    // The caller's string is written only on success.
    case FileRead::Kind::ok: *out = std::move(read.bytes); return std::nullopt;
    case FileRead::Kind::missing: return "file missing";
    case FileRead::Kind::not_regular: return "not a regular file";
    case FileRead::Kind::too_large: return "larger than " + std::to_string(most_bytes >> 20) + " MB";
    case FileRead::Kind::unreadable: break;
    }
    return "cannot read it";
}

// The size is stored as soon as IHDR passes, so it may be set even when a later chunk fails; rely
// on it only when no reason is returned.
std::optional<std::string> check_png(const std::string& b, ImageSize* size) {
    if (b.size() < 8 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "not a PNG file";
    std::size_t at = 8;
    bool first = true, data = false;
    while (true) {
        // at never exceeds the size, so the subtraction cannot wrap. Twelve bytes are the length,
        // type and CRC around an empty body.
        if (b.size() - at < 12) return "truncated PNG (no IEND chunk)";
        const std::uint32_t length = be32(b, at);
        // Comparing with what is left, rather than adding length to at, keeps a huge length from
        // overflowing.
        if (length > b.size() - at - 12) return "truncated PNG (a chunk runs past the end)";
        const std::string type = b.substr(at + 4, 4);
        // The CRC covers type and body but not the length field: a 13-byte IHDR sums 17 bytes and
        // its CRC sits at at + 21.
        if (chunk_crc(b, at + 4, 4 + std::size_t{length}) != be32(b, at + 8 + length))
            return "damaged PNG (bad CRC in a " + std::string(type == "IDAT" ? "IDAT" : "header") + " chunk)";
        if (first) {
            if (type != "IHDR" || length != 13) return "damaged PNG (IHDR is not first)";
            // The upper limit keeps both casts to int from turning negative.
            const std::uint32_t w = be32(b, at + 8), h = be32(b, at + 12);
            if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return "damaged PNG (bad size)";
            size->width = static_cast<int>(w);
            size->height = static_cast<int>(h);
            first = false;
        }
        if (type == "IDAT") data = true;
        at += 12 + std::size_t{length};
        if (type == "IEND") break;
    }
    if (!data) return "damaged PNG (no image data)";
    return std::nullopt;
}

std::optional<std::string> check_wav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return "not a WAV file";
    std::size_t at = 12;
    bool format = false;
    std::uint32_t block = 0;
    while (b.size() - at >= 8) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t length = le32(b, at + 4);
        const std::size_t body = at + 8;
        // The data chunk is handled before the general length test to get its own messages, and a
        // good one ends the check.
        if (id == "data") {
            if (!format) return "damaged WAV (data before the format chunk)";
            if (length == 0) return "WAV without samples";
            if (length > b.size() - body) return "truncated WAV (the data chunk runs past the end)";
            // block is the bytes of one sample across all channels: 16-bit stereo gives 4, so 3
            // bytes of data are refused.
            if (length < block) return "WAV without a whole sample";
            return std::nullopt;
        }
        if (length > b.size() - body) return "truncated WAV (a chunk runs past the end)";
        if (id == "fmt ") {
            if (length < 16) return "damaged WAV (short format chunk)";
            const std::uint32_t tag = le16(b, body), channels = le16(b, body + 2);
            const std::uint32_t rate = le32(b, body + 4), bits = le16(b, body + 14);
            if (tag != 1 && tag != 3 && tag != 0xfffe) return "WAV neither PCM nor float";
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return "damaged WAV (bad channels, rate or sample size)";
            block = channels * bits / 8;
            format = true;
        }
        // Odd bodies are followed by a pad byte: length 5 advances 6. If the file ends without
        // that pad, at lands one past the size, and the break below keeps the loop's subtraction
        // from wrapping.
        at = body + length + (length & 1);
        if (at > b.size()) break;
    }
    return format ? "truncated WAV (no data chunk)" : "damaged WAV (no format chunk)";
}

std::optional<std::string> check_ttf(const std::string& b) {
    if (b.size() < 12) return "not a font file";
    const std::uint32_t tag = be32(b, 0);
    if (tag != 0x00010000u && b.compare(0, 4, "true") != 0 && b.compare(0, 4, "OTTO") != 0)
        return "not a TrueType or OpenType font";
    const std::uint32_t tables = be16(b, 4);
    if (tables == 0 || tables > 512) return "damaged font (bad table count)";
    // Proves every 16-byte record readable before the loop: 10 tables need 172 bytes.
    if (12 + std::size_t{tables} * 16 > b.size()) return "truncated font (the table directory runs past the end)";
    int needed = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t rec = 12 + std::size_t{i} * 16;
        const std::string name = b.substr(rec, 4);
        // 64-bit values keep the sum below from wrapping; in 32 bits, 0xfffffff0 + 0x20 would come
        // out as 0x10 and pass.
        const std::uint64_t offset = be32(b, rec + 8), length = be32(b, rec + 12);
        if (offset + length > b.size()) return "truncated font (table " + name + " runs past the end)";
        for (const char* t : {"cmap", "head", "hhea", "hmtx", "maxp"}) {
            if (name == t) ++needed;
        }
    }
    if (needed < 5) return "damaged font (cmap, head, hhea, hmtx or maxp missing)";
    return std::nullopt;
}

}  // namespace rt
