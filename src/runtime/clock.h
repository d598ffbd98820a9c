// Real time in milliseconds. Only sound fades and the drag threshold use it;
// headless runs drive it from the frame count so they stay deterministic.
#pragma once
#include <cstdint>

namespace rt {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now_ms() const = 0;
};

// A clock that tests and headless runs set by hand.
class ManualClock final : public Clock {
public:
    double now_ms() const override { return ms_; }
    void set(double ms) { ms_ = ms; }
    void advance(double ms) { ms_ += ms; }

private:
    double ms_ = 0;
};

}  // namespace rt
