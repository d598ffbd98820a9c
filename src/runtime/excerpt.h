// Quoting what was bad in an error line: short and printable whatever the
// bytes, so that one line stays one readable line.
#pragma once
#include <cstddef>
#include <string>

namespace rt {

// 'text' in single quotes, at most `most` characters of it; bytes outside
// printable ASCII show as \xNN, and a cut is marked with "...".
inline std::string excerpt(const std::string& text, std::size_t most = 24) {
    static const char* const kHex = "0123456789abcdef";
    std::string out = "'";
    std::size_t shown = 0;
    for (unsigned char c : text) {
        if (shown == most) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++shown;
    }
    return out + "'";
}

}  // namespace rt
