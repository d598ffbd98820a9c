#include "runtime/random.h"

#include <limits>
#include <utility>

namespace rt {
namespace {

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

void Random::seed_with(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

void Random::randomize() {
    if (deterministic_) {
        seed_with(splitmix64(seed_));
        return;
    }
    std::random_device device;
    std::uint64_t s = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed_with(s);
}

// The standard distributions differ between libraries, so the range is
// reduced here: draws below 2^64 mod n are rejected, which leaves every
// remainder equally likely and the sequence the same everywhere.
std::int64_t Random::irandom_range(std::int64_t lo, std::int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    if (span == std::numeric_limits<std::uint64_t>::max())
        return static_cast<std::int64_t>(engine_() + static_cast<std::uint64_t>(lo));
    const std::uint64_t n = span + 1;
    const std::uint64_t reject_below = (0 - n) % n;
    std::uint64_t r = engine_();
    while (r < reject_below) r = engine_();
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r % n);
}

// The top 53 bits make a double in [0, 1) exactly.
double Random::random(double n) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return unit * n;
}

}  // namespace rt
