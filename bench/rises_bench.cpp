// Rises on simulated Poisson readings, one a minute, each figure beside the ideal: the same
// CUSUM knowing the true background (its daily swing included) and the true rise, with the
// same threshold. Printed, with their targets:
// - false rises a year over ten simulated years, flat and with daily swings and a drift;
// - the delay to tell steps of 2 h on a ±15 % swing: median, 90th percentile and misses;
// - the defaults at 5, 20 and 100 pulses a minute: false rises and median delays;
// - three recordings of trouble: a meter off for 8 h with its counter kept, a level that
//   moves from 20 to 40 and a spike four days later, and a change of interval.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "monitor/analysis/rise_detector.h"

using namespace kestrion;

namespace {

constexpr std::int64_t kStart = 1'800'000'000;
constexpr std::int64_t kDay = 1440;  // minutes
constexpr double kYearMinutes = 365.25 * kDay;
using Rate = std::function<double(std::int64_t minute)>;  // pulses a minute

Rate swing(double base, double amplitude) {
    return [=](std::int64_t m) { return base * (1 + amplitude * std::sin(2 * std::numbers::pi * static_cast<double>(m) / kDay)); };
}

// +10 % a month for half a year, then -10 % a month, and again.
Rate drift(double base) {
    return [=](std::int64_t m) {
        const double month = std::fmod(static_cast<double>(m) / (kYearMinutes / 12), 12);
        return base * std::pow(1.1, month < 6 ? month : 12 - month);
    };
}

// The ideal: a CUSUM of the true rates, for a rise to `factor` times the true background.
struct Ideal {
    double sum = 0;
    double threshold = std::log(kYearMinutes);  // one false rise a year, one-minute readings
    bool feed(double counts, double base, double factor) {
        sum = std::max(0.0, sum + counts * std::log(factor) - base * (factor - 1));
        if (sum < threshold) return false;
        sum = 0;
        return true;
    }
};

// False rises a year, and those told while the first three days are learned.
struct FalseRises {
    double aYear = 0;
    int learning = 0;
};

FalseRises falseRises(const Rate& rate, double years, bool ideal, unsigned seed) {
    std::mt19937 random(seed);
    RiseDetector detector;
    Ideal theirs;
    FalseRises told;
    double counter = 0;
    const auto minutes = static_cast<std::int64_t>(years * kYearMinutes);
    for (std::int64_t m = 0; m < minutes; ++m) {
        const double r = rate(m);
        const double counts = std::poisson_distribution<int>(r)(random);
        counter += counts;
        const bool began = ideal ? theirs.feed(counts, r, 1.5) : detector.feed(kStart + m * 60, counter) == RiseDetector::News::Began;
        if (m < 3 * kDay) told.learning += began;
        else told.aYear += began;
    }
    told.aYear /= years;
    return told;
}

struct Delays {
    double median = NAN, p90 = NAN;
    int told = 0, trials = 0;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Minutes from a step of 2 h to `factor` times the background until each tells it, after
// five days learned (the day's cycle takes three whole days); not told within the step is a
// miss.
std::pair<Delays, Delays> delays(const Rate& background, double factor, RiseSettings settings, int trials) {
    std::vector<double> ours, theirs;
    for (int trial = 0; trial < trials; ++trial) {
        std::mt19937 random(1000 + trial);
        RiseDetector detector(settings);
        Ideal ideal;
        double counter = 0;
        const std::int64_t step = 5 * kDay + (trial * 97) % kDay;  // at every time of day
        std::optional<double> our, their;
        for (std::int64_t m = 0; m < step + 120 && (!our || !their); ++m) {
            const double base = background(m), rate = m >= step ? base * factor : base;
            const double counts = std::poisson_distribution<int>(rate)(random);
            counter += counts;
            const bool told = detector.feed(kStart + m * 60, counter) == RiseDetector::News::Began;
            if (m < step) {
                ideal.sum = 0;  // the ideal knows when to start; a false rise before the step is not timed
                continue;
            }
            if (told && !our) our = static_cast<double>(m - step + 1);
            if (ideal.feed(counts, base, factor) && !their) their = static_cast<double>(m - step + 1);
        }
        if (our) ours.push_back(*our);
        if (their) theirs.push_back(*their);
    }
    const auto summed = [trials](const std::vector<double>& v) {
        return Delays{quantile(v, 0.5), quantile(v, 0.9), static_cast<int>(v.size()), trials};
    };
    return {summed(ours), summed(theirs)};
}

const char* met(bool ok) { return ok ? "met" : "NOT MET"; }

void falseRises() {
    std::printf("False rises a year at 20 pulses a minute, one-minute readings, over 10 simulated years after the first\n"
                "3 days (target <= 1):\n");
    const std::pair<const char*, Rate> backgrounds[] = {{"flat", swing(20, 0)},
                                                        {"±5 % daily swing", swing(20, 0.05)},
                                                        {"±15 % daily swing", swing(20, 0.15)},
                                                        {"±30 % daily swing", swing(20, 0.30)},
                                                        {"drift of 10 % a month", drift(20)}};
    for (const auto& [name, rate] : backgrounds) {
        const FalseRises ours = falseRises(rate, 10, false, 11), ideal = falseRises(rate, 10, true, 11);
        std::printf("  %-22s %5.2f (ideal %.2f), and %d while the first 3 days were learned  %s\n", name, ours.aYear,
                    ideal.aYear, ours.learning, met(ours.aYear <= 1));
    }
}

void stepDelays() {
    std::printf("Minutes to tell a step of 2 h on a ±15 %% daily swing at 20 pulses a minute, 200 trials:\n");
    double ideal50 = NAN, ours50 = NAN;
    for (const auto& [factor, name] : {std::pair{1.2, "+20 %"}, {1.5, "+50 %"}, {2.0, "x2"}, {3.0, "x3"}}) {
        const auto [ours, theirs] = delays(swing(20, 0.15), factor, {}, 200);
        std::printf("  %-6s median %4.0f, 90th percentile %4.0f, missed %3d; ideal %4.0f, %4.0f, missed %3d\n", name, ours.median,
                    ours.p90, ours.trials - ours.told, theirs.median, theirs.p90, theirs.trials - theirs.told);
        if (factor == 1.5) {
            ours50 = ours.median;
            ideal50 = theirs.median;
        }
    }
    std::printf("  +50 %% median %.2f x the ideal's (target <= 1.5)  %s\n", ours50 / ideal50, met(ours50 <= 1.5 * ideal50));
}

void defaults() {
    std::printf("The defaults (--rise 50%%, --false-per-year 1) on a flat background, one-minute readings:\n");
    std::printf("  pulses/min  false a year   median minutes to tell (missed of 100) +20 %%, +50 %%, x2, x3\n");
    for (const double base : {5.0, 20.0, 100.0}) {
        std::printf("  %10.0f  %12.2f  ", base, falseRises(swing(base, 0), 5, false, 21).aYear);
        for (const double factor : {1.2, 1.5, 2.0, 3.0}) {
            const auto ours = delays(swing(base, 0), factor, {}, 100).first;
            std::printf(" %5.0f (%3d)", ours.median, ours.trials - ours.told);
        }
        std::printf("\n");
    }
}

// Readings at the given minutes, at a rate; what the detector tells, after `from`.
struct Told {
    int began = 0, ended = 0, endedAway = 0;
    bool risingAtEnd = false;
};

template <typename Readings>
Told run(Readings readings, std::int64_t from) {
    RiseDetector detector;
    Told t;
    readings([&](std::int64_t second, double counter) {
        const auto news = detector.feed(kStart + second, counter);
        if (second < from) return;
        t.began += news == RiseDetector::News::Began;
        t.ended += news == RiseDetector::News::Ended;
        t.endedAway += news == RiseDetector::News::Ended && detector.rise()->away;
    });
    t.risingAtEnd = detector.rising();
    return t;
}

void troubles() {
    std::printf("Trouble:\n");
    // Three days, the meter off for 8 h with its counter kept (no reading meanwhile), three more.
    const Told off = run(
        [](auto feed) {
            std::mt19937 random(5);
            double counter = 0;
            for (std::int64_t m = 0; m < 6 * kDay + 480; ++m) {
                if (m >= 3 * kDay && m < 3 * kDay + 480) continue;
                counter += std::poisson_distribution<int>(20)(random);
                feed(m * 60, counter);
            }
        },
        3 * kDay * 60);
    std::printf("  a meter off for 8 h: %d rises after it, rising at the end: %s (target none)  %s\n", off.began,
                off.risingAtEnd ? "yes" : "no", met(off.began == 0 && !off.risingAtEnd));
    // The same with readings going on and the counter still: switched off with the station on.
    const Told still = run(
        [](auto feed) {
            std::mt19937 random(6);
            double counter = 0;
            for (std::int64_t m = 0; m < 6 * kDay + 480; ++m) {
                if (m < 3 * kDay || m >= 3 * kDay + 480) counter += std::poisson_distribution<int>(20)(random);
                feed(m * 60, counter);
            }
        },
        3 * kDay * 60);
    std::printf("  a meter counting nothing for 8 h, read on: %d rises after it, rising at the end: %s (target none)  %s\n",
                still.began, still.risingAtEnd ? "yes" : "no", met(still.began == 0 && !still.risingAtEnd));
    // A spike under way when the meter goes away for 8 h: the rise ends there.
    const Told spikeOff = run(
        [](auto feed) {
            std::mt19937 random(7);
            double counter = 0;
            for (std::int64_t m = 0; m < 4 * kDay; ++m) {
                if (m >= 3 * kDay && m < 3 * kDay + 480) continue;
                const double rate = m >= 3 * kDay - 60 && m < 3 * kDay ? 60 : 20;
                counter += std::poisson_distribution<int>(rate)(random);
                feed(m * 60, counter);
            }
        },
        0);
    std::printf("  a rise under way as the meter goes away: told %d, ended at the gap %d, rising at the end: %s  %s\n",
                spikeOff.began, spikeOff.endedAway, spikeOff.risingAtEnd ? "yes" : "no",
                met(spikeOff.began == 1 && spikeOff.endedAway == 1 && !spikeOff.risingAtEnd));
    // 20 → 40 on day 3 for good, a x3 spike of an hour on day 7.
    const Told moved = run(
        [](auto feed) {
            std::mt19937 random(8);
            double counter = 0;
            for (std::int64_t m = 0; m < 9 * kDay; ++m) {
                double rate = m >= 3 * kDay ? 40 : 20;
                if (m >= 7 * kDay && m < 7 * kDay + 60) rate *= 3;
                counter += std::poisson_distribution<int>(rate)(random);
                feed(m * 60, counter);
            }
        },
        0);
    std::printf("  a level moved from 20 to 40, a x3 spike four days later: %d rises told, rising at the end: %s "
                "(target: the move told once, the spike found)  %s\n",
                moved.began, moved.risingAtEnd ? "yes" : "no", met(moved.began == 2 && !moved.risingAtEnd));
    // Readings every minute for three days, then every 10 s for three.
    const Told interval = run(
        [](auto feed) {
            std::mt19937 random(9);
            double counter = 0;
            std::int64_t second = 0;
            for (; second < 3 * kDay * 60; second += 60) feed(second, counter += std::poisson_distribution<int>(20)(random));
            for (; second < 6 * kDay * 60; second += 10) feed(second, counter += std::poisson_distribution<int>(20.0 / 6)(random));
        },
        0);
    std::printf("  the interval changed from 60 s to 10 s: %d rises (target none)  %s\n", interval.began, met(interval.began == 0));
}

}  // namespace

int main() {
    falseRises();
    stepDelays();
    defaults();
    troubles();
}
