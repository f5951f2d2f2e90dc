#include "monitor/analysis/pulse_counter.h"

namespace kestrion {

std::optional<PulseCounter::Interval> PulseCounter::feedUnusual(std::int64_t seconds, double value) {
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
