#pragma once
// A point on the monotonic clock, for reads that end on a total limit or on silence.
#include <algorithm>
#include <chrono>

namespace kestrion {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::chrono::milliseconds limit) : end_(Clock::now() + limit) {}

    bool expired() const { return Clock::now() >= end_; }

    // Whole milliseconds left, rounded up so a poll never wakes just before the end.
    int remainingMs() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return static_cast<int>(std::max<decltype(left)>(left, 0));
    }

    Clock::time_point end() const { return end_; }

private:
    Clock::time_point end_;
};

}  // namespace kestrion
