// Number formatting and rounding shared by the play code and the screens.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

// Exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), used
// wherever the game rounds to a whole number.
inline double round_half_even(double v) { return std::nearbyint(v); }

// A whole decimal number, as the score line writes it.
inline std::string whole_number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// A number as text: whole numbers without a fraction, others with two
// decimals (87.5 reads "87.50").
inline std::string number_text(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return whole_number(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace game
