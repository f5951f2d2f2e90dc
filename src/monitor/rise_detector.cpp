#include "monitor/rise_detector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrion {
namespace {

constexpr double kDaySeconds = 86400;
constexpr double kYearSeconds = 365.25 * kDaySeconds;
// What the baseline needs before it is trusted: an hour, and pulses enough for about 10 %.
constexpr double kLearnSeconds = 3600;
constexpr double kLearnCounts = 100;
// Across a restart of the station, beyond this many times the baseline (and not by chance) the
// counter is not the one learned; a rise this large that is real is told at the next reading.
constexpr double kMostAfterRestart = 100;

}  // namespace

RiseDetector::RiseDetector(RiseSettings settings) : settings_(settings) {}

std::optional<double> RiseDetector::baselinePerMinute() const {
    if (baselineSeconds_ < kLearnSeconds || baselineCounts_ < kLearnCounts) return std::nullopt;
    return baselineCounts_ / baselineSeconds_ * 60;
}

// Wald's bound: a CUSUM whose threshold is h crosses it by chance no sooner than every e^h
// intervals on average, so h = ln(intervals in a year / false rises accepted).
double RiseDetector::threshold() const {
    const double interval = baselineSeconds_ / static_cast<double>(std::max<std::size_t>(baseline_.size(), 1));
    return std::log(std::max(2.0, kYearSeconds / (settings_.falsePerYear * std::max(interval, 1.0))));
}

RiseDetector::News RiseDetector::feed(std::int64_t seconds, double totalPulses) {
    const auto counted = counter_.feed(seconds, totalPulses);
    if (!counted) return News::None;  // the first, a break, or a value still in doubt
    const Interval interval{seconds, static_cast<double>(counted->to - counted->from), counted->pulses};
    if (std::exchange(resumed_, false)) {
        const auto base = baselinePerMinute();
        if (base && interval.counts > kMostAfterRestart * (*base / 60 * interval.seconds + 10)) return News::None;
    }
    const bool wasRising = rising_;
    if (rising_) followRise(interval);
    else if (const auto base = baselinePerMinute()) watch(interval, *base / 60);
    else learn(interval);
    // The baseline keeps the last day.
    while (!baseline_.empty() && baseline_.front().end < seconds - static_cast<std::int64_t>(kDaySeconds)) {
        baselineSeconds_ -= baseline_.front().seconds;
        baselineCounts_ -= baseline_.front().counts;
        baseline_.pop_front();
    }
    return rising_ == wasRising ? News::None : rising_ ? News::Began : News::Ended;
}

void RiseDetector::learn(const Interval& interval) {
    baseline_.push_back(interval);
    baselineSeconds_ += interval.seconds;
    baselineCounts_ += interval.counts;
}

void RiseDetector::measureRise() {
    const double expected = riseBaseline_ * riseSeconds_;
    rise_->levelPerMinute = riseCounts_ / riseSeconds_ * 60;
    rise_->sigmas = (riseCounts_ - expected) / std::sqrt(std::max(expected, 1e-9));
}

void RiseDetector::watch(const Interval& interval, double rate) {
    const double expected = rate * interval.seconds;
    const double risen = expected * (1 + settings_.rise);
    up_ += interval.counts * std::log1p(settings_.rise) - (risen - expected);
    learn(interval);
    if (up_ <= 0) {  // no rise under way: the next one would begin here
        up_ = 0;
        excursionStart_ = interval.end;
        excursion_.clear();
        return;
    }
    excursion_.push_back(interval);
    if (up_ < threshold()) return;

    // A rise: its intervals leave the baseline, which stays as it was before it.
    // Those older than a day already left it.
    for (std::size_t i = 0; i < excursion_.size() && !baseline_.empty(); ++i) {
        baselineSeconds_ -= baseline_.back().seconds;
        baselineCounts_ -= baseline_.back().counts;
        baseline_.pop_back();
    }
    riseSeconds_ = riseCounts_ = 0;
    for (const auto& i : excursion_) {
        riseSeconds_ += i.seconds;
        riseCounts_ += i.counts;
    }
    riseBaseline_ = rate;
    rising_ = true;
    up_ = 0;
    down_ = 0;
    downStart_ = interval.end;
    sinceDown_.clear();
    excursion_.clear();
    rise_ = Rise{excursionStart_, interval.end, std::nullopt, std::nullopt, rate * 60, 0, 0};
    measureRise();
}

// The same CUSUM the other way: from the risen rate back to the baseline.
void RiseDetector::followRise(const Interval& interval) {
    const double expected = riseBaseline_ * interval.seconds;
    const double risen = expected * (1 + settings_.rise);
    down_ += (risen - expected) - interval.counts * std::log1p(settings_.rise);
    if (down_ <= 0) {  // still risen: all of it so far belongs to the rise
        down_ = 0;
        for (const auto& i : sinceDown_) {
            riseSeconds_ += i.seconds;
            riseCounts_ += i.counts;
        }
        riseSeconds_ += interval.seconds;
        riseCounts_ += interval.counts;
        sinceDown_.clear();
        downStart_ = interval.end;
    } else {
        sinceDown_.push_back(interval);
    }
    measureRise();
    if (down_ < threshold()) return;

    // Back: what came after the end is background again.
    rise_->ended = downStart_;
    rise_->endTold = interval.end;
    for (const auto& i : sinceDown_) learn(i);
    sinceDown_.clear();
    rising_ = false;
    up_ = 0;
    excursionStart_ = interval.end;
}

RiseState RiseDetector::state(News news) const { return {news, rising_, baselinePerMinute(), rise_}; }

}  // namespace kestrion
