#pragma once
// Rises of the count rate found by statistics rather than by a fixed threshold: a one-sided
// Poisson CUSUM on the exact counts between readings (the differences of the meter's
// total-pulse counter), against a baseline learned from the last day's counts outside rises,
// following the time of day's cycle once the last week shows one. A gap (the meter away, or
// switched off with its counter kept) is no evidence either way, and a rise that lasts is the
// background moved: told once, then the baseline. Fed reading by reading, live or from a
// recording, so both tell the same rises.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "monitor/analysis/daily_profile.h"
#include "monitor/analysis/pulse_counter.h"
#include "monitor/analysis/rise_climate.h"

namespace kestrion {

struct RiseSettings {
    double rise = 0.5;          // the relative rise that matters: +50 %
    double falsePerYear = 1;    // rises told of a steady background, at most, in a year
    double movedAfterHours = 6;  // a rise that lasts this long is the background moved
};

struct Rise {
    std::int64_t began = 0;  // where the rise most likely began (seconds since 1970)
    std::int64_t told = 0;   // the reading that told it
    std::optional<std::int64_t> ended;    // where the rate most likely came back
    std::optional<std::int64_t> endTold;  // the reading that told that
    double baselinePerMinute = 0;  // pulses, as learned before the rise
    double levelPerMinute = 0;     // pulses, from its beginning to its end or the last reading
    double sigmas = 0;             // beyond chance: (counted - expected) / sqrt(expected)
    bool away = false;             // it ended where the meter went away, not by coming back
    bool moved = false;            // it lasted: the background moved to its level, the new baseline
    RiseClimate climate = {};      // what the meter's sensors did, where its teller knows the readings

    double percentAbove() const { return baselinePerMinute > 0 ? (levelPerMinute / baselinePerMinute - 1) * 100 : 0; }
};

struct RiseState;

class RiseDetector {
public:
    explicit RiseDetector(RiseSettings settings = {});

    enum class News { None, Began, Ended, Moved };
    // One reading: its time and the meter's total-pulse counter, followed as PulseCounter does.
    News feed(std::int64_t seconds, double totalPulses);
    // The next reading is the first after a restart of the station, and the meter may not be
    // the one it learned from: counts far beyond the baseline are another counter (another
    // meter, one reset) and begin a new run rather than a rise.
    void resumeAfterRestart() { resumed_ = true; }

    bool rising() const { return rising_; }
    const std::optional<Rise>& rise() const { return rise_; }  // under way, or the last
    // Pulses a minute expected at the last reading, learned from the last day outside rises
    // and gaps at that time of day; none while still learning.
    std::optional<double> baselinePerMinute() const;
    // All of it at once, with what the last reading changed.
    RiseState state(News news) const;

private:
    struct Interval {
        std::int64_t end;
        double seconds;
        double counts;
        double weighted = 0;  // seconds times the time of day's factor: what the level applies to
    };
    std::optional<double> level() const;  // pulses a second at a factor of 1; none while learning
    void reweigh();
    bool away(const Interval& interval) const;
    bool heldQuiet(const Interval& interval);
    void wentAway(const Interval& interval);
    void take(const Interval& interval);  // one that counts
    void learn(const Interval& interval);
    void unlearn(const Interval& interval);  // out of the baseline's sums
    void watch(const Interval& interval, double level);
    void addToRise(const Interval& interval);
    void measureRise();  // its level and how far beyond chance, from the intervals so far
    void followRise(const Interval& interval);
    void moved(const Interval& interval);
    double threshold() const;  // of the CUSUM, from the false rises accepted and the interval

    RiseSettings settings_;
    PulseCounter counter_;
    bool resumed_ = false;

    // The baseline: a day's worth of the last intervals outside rises and gaps, summed; and
    // the last week's by the hour of the day.
    std::deque<Interval> baseline_;
    double baselineSeconds_ = 0, baselineCounts_ = 0, baselineWeighted_ = 0;
    DailyProfile profile_;
    std::int64_t last_ = 0;        // the last reading's time
    std::deque<double> lengths_;  // of the last intervals, to tell a gap
    std::vector<Interval> quiet_;  // the last intervals, if none had a pulse
    double quietExpected_ = 0;     // the pulses they should have had

    // While watching: the CUSUM upwards, and the excursion since it was last zero.
    double up_ = 0;
    std::int64_t excursionStart_ = 0;
    std::vector<Interval> excursion_;

    // While rising: the baseline as it was told, the CUSUM back down, and the intervals since
    // it was last zero, which go back to the baseline when the rise ends there.
    bool rising_ = false;
    double riseLevel_ = 0;  // pulses a second at a factor of 1
    double riseSeconds_ = 0, riseCounts_ = 0, riseWeighted_ = 0;
    double down_ = 0;
    std::int64_t downStart_ = 0;
    std::vector<Interval> sinceDown_;
    std::optional<Rise> rise_;
    bool movedNow_ = false;  // by the last reading
};

// What the detector makes of the readings so far, for those who tell it.
struct RiseState {
    RiseDetector::News news = RiseDetector::News::None;  // what the last reading changed
    bool rising = false;
    std::optional<double> baselinePerMinute;  // none while it still learns
    std::optional<Rise> rise;                 // under way, or the last
};

}  // namespace kestrion
