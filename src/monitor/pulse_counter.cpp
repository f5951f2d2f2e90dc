#include "monitor/pulse_counter.h"

#include <cmath>

namespace kestrion {
namespace {

// Beyond any tube's dead time: a counter that climbs faster did not count those pulses.
constexpr double kMostPerSecond = 1e5;

bool followsOn(const std::pair<std::int64_t, double>& from, std::int64_t seconds, double value) {
    return seconds > from.first && value >= from.second &&
           value - from.second <= kMostPerSecond * static_cast<double>(seconds - from.first);
}

}  // namespace

std::optional<PulseCounter::Interval> PulseCounter::feed(std::int64_t seconds, double value) {
    if (!isCount(value)) return std::nullopt;
    if (!good_) {
        good_ = Value{seconds, value};
        return std::nullopt;
    }
    if (seconds <= good_->first) return std::nullopt;
    std::optional<Interval> interval;
    if (followsOn(*good_, seconds, value)) {
        interval = Interval{good_->first, seconds, value - good_->second};
    } else if (doubtful_ && followsOn(*doubtful_, seconds, value)) {
        interval = Interval{doubtful_->first, seconds, value - doubtful_->second};
    } else {
        doubtful_ = Value{seconds, value};
        return std::nullopt;
    }
    good_ = Value{seconds, value};
    doubtful_.reset();
    return interval;
}

bool PulseCounter::isCount(double value) { return std::isfinite(value) && value >= 0 && value == std::floor(value); }

}  // namespace kestrion
