#include "monitor/analysis/meter_health.h"

#include <cmath>
#include <utility>

namespace kestrion {

const char* problemName(MeterProblem problem) {
    switch (problem) {
    case MeterProblem::None: return "none";
    case MeterProblem::NoPulses: return "no_pulses";
    case MeterProblem::CounterWentBack: return "counter_went_back";
    }
    return "none";
}

MeterHealth::MeterHealth(HealthSettings settings) : settings_(settings) {}

HealthState MeterHealth::feed(const Reading& reading) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(reading.time.time_since_epoch()).count();
    state_.clockOffsetSeconds = reading.clockOffsetSeconds;
    state_.news = judgeCounter(seconds, reading[Quantity::TotalPulses]);
    // The clock waits for the next reading rather than be lost beside a problem.
    if (state_.news == HealthState::News::None) state_.news = judgeClock(reading.clockOffsetSeconds);
    return state_;
}

HealthState MeterHealth::clockSet(double offsetBefore) {
    state_.news = HealthState::News::ClockSet;
    state_.clockOffsetSeconds = offsetBefore;  // as it was; the next reading tells the new one
    return state_;
}

HealthState::News MeterHealth::judgeCounter(std::int64_t seconds, std::optional<double> total) {
    using News = HealthState::News;
    const std::optional<double> before = std::exchange(lastTotal_, total);
    if (!total) return News::None;  // a reply without the counter says nothing either way
    const auto begin = [&](MeterProblem problem, std::int64_t since) {
        if (state_.problem == problem) return News::None;
        state_.problem = problem;
        state_.problemSince = since;
        return News::ProblemBegan;
    };
    if (!before) {  // the first counter, or the first after an outage: nothing to compare
        lastChange_ = seconds;
        return News::None;
    }
    if (*total > *before) {
        lastChange_ = seconds;
        if (state_.problem == MeterProblem::None) return News::None;
        state_.problem = MeterProblem::None;
        return News::ProblemEnded;
    }
    if (*total < *before) {
        lastChange_ = seconds;
        return begin(MeterProblem::CounterWentBack, seconds);
    }
    if (state_.problem == MeterProblem::None && seconds - lastChange_ >= settings_.silentAfter.count()) {
        return begin(MeterProblem::NoPulses, lastChange_);
    }
    return News::None;
}

HealthState::News MeterHealth::judgeClock(std::optional<double> offset) {
    using News = HealthState::News;
    if (!offset) return News::None;
    const bool off = std::abs(*offset) > settings_.clockTolerance;
    if (off == clockOff_) return News::None;
    clockOff_ = off;
    return off ? News::ClockOff : News::ClockBack;
}

}  // namespace kestrion
