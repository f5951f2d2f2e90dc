#pragma once
// The meter's total-pulse counter followed from reading to reading, as the statistics and the
// rise detector both count it: the pulses of each interval, with what no tube can count read
// as a glitch of one reading or the start of a new run.
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace kestrion {

class PulseCounter {
public:
    struct Interval {
        std::int64_t from, to;  // seconds
        double pulses;
    };
    // The interval from the last good value to `value`, where the counter follows on from it.
    // None for the first value, and for one that does not follow on: that one waits for the
    // next. If the next follows on from the last good value, the one between was a glitch
    // (a counter read as 0 once, a jump) and the interval spans it; if it follows on from the
    // one between, the counter began anew there (the meter was reset or replaced). A value
    // that is no count (negative, not whole) is missing, as is one not after the last.
    std::optional<Interval> feed(std::int64_t seconds, double value) {
        // The usual reading follows on from the last: that is decided first. All of it is
        // inline, since a year of readings passes through once a row: with the unusual path
        // out of line, the counter's state went through memory on every row.
        if (good_ && isCount(value) && followsOn(*good_, seconds, value)) {
            const Interval interval{good_->first, seconds, value - good_->second};
            good_ = Value{seconds, value};
            doubtful_.reset();
            return interval;
        }
        return feedUnusual(seconds, value);
    }
    // Whether a cell can be a counter's value: whole and not negative. (Without std::floor,
    // which is a call into the maths library on a plain x86-64 build.)
    static bool isCount(double value) {
        constexpr double kAllWhole = 0x1p52;  // from here on every double is whole
        if (!(value >= 0)) return false;      // also NaN
        return value >= kAllWhole ? value <= std::numeric_limits<double>::max()
                                  : value == static_cast<double>(static_cast<std::int64_t>(value));
    }

private:
    using Value = std::pair<std::int64_t, double>;
    // Beyond any tube's dead time: a counter that climbs faster did not count those pulses.
    static constexpr double kMostPerSecond = 1e5;
    static bool followsOn(const Value& from, std::int64_t seconds, double value) {
        return seconds > from.first && value >= from.second &&
               value - from.second <= kMostPerSecond * static_cast<double>(seconds - from.first);
    }
    std::optional<Interval> feedUnusual(std::int64_t seconds, double value);

    std::optional<Value> good_, doubtful_;
};

inline std::optional<PulseCounter::Interval> PulseCounter::feedUnusual(std::int64_t seconds, double value) {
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

}  // namespace kestrion
