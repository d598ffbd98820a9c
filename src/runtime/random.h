// Random numbers. A fixed seed gives the same sequence every run; reseeding
// with an "unpredictable" seed draws from the OS, except in deterministic
// runs (tests and input replays), where it derives the next seed from the
// current one so that the same seed and input give the same game.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <random>

namespace rt {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_with(seed); }

    void seed_with(std::uint64_t seed);
    void set_deterministic(bool d) { deterministic_ = d; }
    bool deterministic() const { return deterministic_; }
    // A new seed: from the OS, or derived from the current state when deterministic.
    void randomize();

    // A whole number from lo to hi, both included.
    std::int64_t irandom_range(std::int64_t lo, std::int64_t hi);
    // A real number in [0, n).
    double random(double n);
    // One of the listed values, each with equal chance.
    template <class T>
    T choose(std::initializer_list<T> values) {
        auto i = irandom_range(0, static_cast<std::int64_t>(values.size()) - 1);
        return *(values.begin() + i);
    }
    std::uint64_t seed() const { return seed_; }

private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 1;
    bool deterministic_ = false;
};

}  // namespace rt
