#pragma once
// The meter's total-pulse counter followed from reading to reading, as the statistics and the
// rise detector both count it: the pulses of each interval, with what no tube can count read
// as a glitch of one reading or the start of a new run.
#include <cstdint>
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
    std::optional<Interval> feed(std::int64_t seconds, double value);
    // Whether a cell can be a counter's value: whole and not negative.
    static bool isCount(double value);

private:
    using Value = std::pair<std::int64_t, double>;
    std::optional<Value> good_, doubtful_;
};

}  // namespace kestrion
