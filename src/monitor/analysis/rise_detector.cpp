#include "monitor/analysis/rise_detector.h"

#include <algorithm>
#include <array>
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
// A gap: an interval over three times the median of the last ones (as the statistics count
// one), or one with under a fifth of the pulses its length should bring, where that is many
// (a meter switched off with its counter kept).
constexpr std::size_t kLengthsKept = 15;
constexpr double kGapLength = 3;
constexpr double kAwayExpected = 50;
constexpr double kAwayShare = 0.2;

}  // namespace

RiseDetector::RiseDetector(RiseSettings settings) : settings_(settings) {}

std::optional<double> RiseDetector::level() const {
    if (baselineSeconds_ < kLearnSeconds || baselineCounts_ < kLearnCounts || baselineWeighted_ <= 0) return std::nullopt;
    return baselineCounts_ / baselineWeighted_;
}

std::optional<double> RiseDetector::baselinePerMinute() const {
    const auto l = level();
    if (!l) return std::nullopt;
    return *l * profile_.factor(last_) * 60;
}

// Wald's bound: a CUSUM whose threshold is h crosses it by chance no sooner than every e^h
// intervals on average, so h = ln(intervals in a year / false rises accepted).
double RiseDetector::threshold() const {
    double interval = 0;
    for (const double length : lengths_) interval += length;
    interval /= static_cast<double>(std::max<std::size_t>(lengths_.size(), 1));
    return std::log(std::max(2.0, kYearSeconds / (settings_.falsePerYear * std::max(interval, 1.0))));
}

RiseDetector::News RiseDetector::feed(std::int64_t seconds, double totalPulses) {
    const auto counted = counter_.feed(seconds, totalPulses);
    if (!counted) return News::None;  // the first, a break, or a value still in doubt
    Interval interval{seconds, static_cast<double>(counted->to - counted->from), counted->pulses};
    if (seconds / 3600 != last_ / 3600) reweigh();
    interval.weighted = interval.seconds * profile_.factor(seconds);
    last_ = seconds;
    if (std::exchange(resumed_, false)) {
        const auto base = baselinePerMinute();
        if (base && interval.counts > kMostAfterRestart * (*base / 60 * interval.seconds + 10)) return News::None;
    }
    const bool wasRising = rising_;
    if (away(interval)) {
        wentAway(interval);
    } else if (!heldQuiet(interval)) {
        for (const Interval& quiet : std::exchange(quiet_, {})) take(quiet);
        quietExpected_ = 0;
        take(interval);
    }
    // The baseline keeps a day's worth of counting: a gap makes it reach further back.
    while (!baseline_.empty() && baselineSeconds_ - baseline_.front().seconds >= kDaySeconds) {
        unlearn(baseline_.front());
        baseline_.pop_front();
    }
    if (std::exchange(movedNow_, false)) return News::Moved;
    return rising_ == wasRising ? News::None : rising_ ? News::Began : News::Ended;
}

// The day's cycle is learned anew each hour: the baseline's intervals are weighed by it again,
// so that its level is that of the cycle as now known (also over the hours of a rise, which
// left the baseline).
void RiseDetector::reweigh() {
    baselineWeighted_ = 0;
    for (Interval& i : baseline_) baselineWeighted_ += i.weighted = i.seconds * profile_.factor(i.end);
}

bool RiseDetector::away(const Interval& interval) const {
    if (lengths_.size() >= 4) {
        std::array<double, kLengthsKept> sorted{};
        const auto end = std::copy(lengths_.begin(), lengths_.end(), sorted.begin());
        const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(lengths_.size() / 2);
        std::nth_element(sorted.begin(), middle, end);
        if (interval.seconds > kGapLength * *middle) return true;
    }
    const double baseline = rising_ ? riseLevel_ : level().value_or(0);
    const double expected = baseline * interval.weighted;
    return expected >= kAwayExpected && interval.counts < kAwayShare * expected;
}

void RiseDetector::take(const Interval& interval) {
    lengths_.push_back(interval.seconds);
    if (lengths_.size() > kLengthsKept) lengths_.pop_front();
    // Rises too: the cycle takes each hour's median over the days, which a rise on one day
    // does not move, and one of days is a new level of every hour alike.
    profile_.add(interval.end, interval.seconds, interval.counts);
    if (rising_) followRise(interval);
    else if (const auto l = level()) watch(interval, *l);
    else learn(interval);
}

// Intervals without a pulse wait: many of them in a row, more than chance allows, are a meter
// that counts no more (switched off, the station reading on), a gap; else they are taken.
bool RiseDetector::heldQuiet(const Interval& interval) {
    const double baseline = rising_ ? riseLevel_ : level().value_or(0);
    if (interval.counts > 0 || baseline <= 0) return false;
    quiet_.push_back(interval);
    quietExpected_ += baseline * interval.weighted;
    if (quietExpected_ < kAwayExpected) return true;
    wentAway({interval.end, static_cast<double>(interval.end - (quiet_.front().end - static_cast<std::int64_t>(quiet_.front().seconds))), 0});
    quiet_.clear();
    quietExpected_ = 0;
    return true;
}

// The meter was away: nothing is learned or weighed, a rise under way ends where it went, and
// the watch begins afresh with the baseline as it was.
void RiseDetector::wentAway(const Interval& interval) {
    up_ = 0;
    excursion_.clear();
    excursionStart_ = interval.end;
    if (!rising_) return;
    rise_->ended = interval.end - static_cast<std::int64_t>(interval.seconds);
    rise_->endTold = interval.end;
    rise_->away = true;
    sinceDown_.clear();
    rising_ = false;
}

void RiseDetector::learn(const Interval& interval) {
    baseline_.push_back(interval);
    baselineSeconds_ += interval.seconds;
    baselineCounts_ += interval.counts;
    baselineWeighted_ += interval.weighted;
}

void RiseDetector::unlearn(const Interval& interval) {
    baselineSeconds_ -= interval.seconds;
    baselineCounts_ -= interval.counts;
    baselineWeighted_ -= interval.weighted;
}

void RiseDetector::addToRise(const Interval& interval) {
    riseSeconds_ += interval.seconds;
    riseCounts_ += interval.counts;
    riseWeighted_ += interval.weighted;
}

void RiseDetector::measureRise() {
    const double expected = riseLevel_ * riseWeighted_;
    rise_->levelPerMinute = riseCounts_ / riseSeconds_ * 60;
    rise_->sigmas = (riseCounts_ - expected) / std::sqrt(std::max(expected, 1e-9));
}

void RiseDetector::watch(const Interval& interval, double level) {
    const double expected = level * interval.weighted;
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

    // A rise: its intervals leave the baseline, which stays as it was before it. Those older
    // than a day already left it.
    for (std::size_t i = 0; i < excursion_.size() && !baseline_.empty(); ++i) {
        unlearn(baseline_.back());
        baseline_.pop_back();
    }
    riseSeconds_ = riseCounts_ = riseWeighted_ = 0;
    for (const auto& i : excursion_) addToRise(i);
    riseLevel_ = level;
    rising_ = true;
    up_ = 0;
    down_ = 0;
    downStart_ = interval.end;
    sinceDown_.clear();
    excursion_.clear();
    rise_ = Rise{excursionStart_, interval.end, std::nullopt, std::nullopt, level * profile_.factor(interval.end) * 60, 0, 0};
    measureRise();
}

// The same CUSUM the other way: from the risen rate back to the baseline.
void RiseDetector::followRise(const Interval& interval) {
    const double expected = riseLevel_ * interval.weighted;
    const double risen = expected * (1 + settings_.rise);
    down_ += (risen - expected) - interval.counts * std::log1p(settings_.rise);
    if (down_ <= 0) {  // still risen: all of it so far belongs to the rise
        down_ = 0;
        for (const auto& i : sinceDown_) addToRise(i);
        addToRise(interval);
        sinceDown_.clear();
        downStart_ = interval.end;
    } else {
        sinceDown_.push_back(interval);
    }
    measureRise();
    if (interval.end - rise_->began >= static_cast<std::int64_t>(settings_.movedAfterHours * 3600)) return moved(interval);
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

// A rise that has lasted is the background at a new level: it ends, and its counts are the
// baseline from here on, so that a rise above the new level is told.
void RiseDetector::moved(const Interval& interval) {
    for (const auto& i : sinceDown_) addToRise(i);
    sinceDown_.clear();
    rise_->ended = rise_->endTold = interval.end;
    rise_->moved = true;
    measureRise();
    baseline_.clear();
    baselineSeconds_ = baselineCounts_ = baselineWeighted_ = 0;
    learn({interval.end, riseSeconds_, riseCounts_, riseWeighted_});
    rising_ = false;
    movedNow_ = true;
    up_ = 0;
    excursion_.clear();
    excursionStart_ = interval.end;
}

RiseState RiseDetector::state(News news) const { return {news, rising_, baselinePerMinute(), rise_}; }

}  // namespace kestrion
