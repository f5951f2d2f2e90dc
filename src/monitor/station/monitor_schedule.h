#pragma once
// The monitor's fixed schedule, one for kestrion-cli and the window: slot k is due at the
// start plus k intervals, so a slow attempt shifts none after it. The slots an attempt
// overran had no reading, so they count as missed, in both alike.
#include <chrono>

namespace kestrion {

class MonitorSchedule {
public:
    using Clock = std::chrono::steady_clock;

    MonitorSchedule(Clock::time_point start, Clock::duration interval) : next_(start), interval_(interval) {}

    // After an attempt that ended at `now`: the slots it overran, which are passed over.
    int attemptEnded(Clock::time_point now);
    Clock::time_point next() const { return next_; }  // when the next attempt is due

private:
    Clock::time_point next_;
    Clock::duration interval_;
};

}  // namespace kestrion
