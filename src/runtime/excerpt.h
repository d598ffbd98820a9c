// Quoting what was bad in an error line: short and printable whatever the
// bytes, so that one line stays one readable line.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

// Appends the byte as \xNN.
inline void append_hex_byte(std::string& out, unsigned char c) {
    static const char* const kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

namespace excerpt_detail {

// Appends `c` as itself when it is printable ASCII, else as \xNN (the quote
// and the backslash too, so that what is shown reads back unambiguously).
inline void append_printable(std::string& out, unsigned char c) {
    if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
        out += static_cast<char>(c);
    } else {
        append_hex_byte(out, c);
    }
}

}  // namespace excerpt_detail

// 'text' in single quotes, at most `most` characters of it; bytes outside
// printable ASCII show as \xNN, and a cut is marked with "...".
inline std::string excerpt(const std::string& text, std::size_t most = 24) {
    std::string out = "'";
    std::size_t shown = 0;
    for (unsigned char c : text) {
        if (shown == most) {
            out += "...";
            break;
        }
        excerpt_detail::append_printable(out, c);
        ++shown;
    }
    return out + "'";
}

// A file path in an error line, escaped as excerpt() escapes. It is not
// quoted, so that a plain path reads as it was given, and a long one keeps
// its end, which names the file: at most `most` characters, a cut marked
// with "..." in front.
inline std::string path_excerpt(const std::string& path, std::size_t most = 96) {
    std::string out;
    std::size_t from = 0;
    if (path.size() > most) {
        out = "...";
        from = path.size() - most;
    }
    for (std::size_t i = from; i < path.size(); ++i)
        excerpt_detail::append_printable(out, static_cast<unsigned char>(path[i]));
    return out;
}

}  // namespace rt
