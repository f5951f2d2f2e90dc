// Rises on simulated Poisson readings at 20 pulses a minute, one a minute, each figure beside
// the ideal: the same CUSUM knowing the true baseline and the true rise, with the same
// threshold. Printed: false rises in a year with a ±5 % daily swing (target at most 1), and
// the median and 90th-percentile delay to tell a +50 % step (target: median at most 1.3 x
// the ideal's) and a x3 step.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "monitor/rise_detector.h"

using namespace kestrion;

namespace {

constexpr double kBase = 20;  // pulses a minute
constexpr std::int64_t kStart = 1'800'000'000;
constexpr double kYearMinutes = 365.25 * 1440;

// The ideal: a CUSUM with the true rates.
struct Ideal {
    double sum = 0;
    double threshold = std::log(kYearMinutes);  // one false rise a year, one-minute readings
    bool feed(double counts, double base, double risen) {
        sum = std::max(0.0, sum + counts * std::log(risen / base) - (risen - base));
        return sum >= threshold;
    }
};

double swing(std::int64_t minute) { return kBase * (1 + 0.05 * std::sin(2 * std::numbers::pi * static_cast<double>(minute) / 1440)); }

void falseRises() {
    std::mt19937 random(11);
    RiseDetector detector;
    Ideal ideal;
    int ours = 0, theirs = 0;
    double counter = 0;
    for (std::int64_t m = 0; m < static_cast<std::int64_t>(kYearMinutes); ++m) {
        const double counts = std::poisson_distribution<int>(swing(m))(random);
        counter += counts;
        ours += detector.feed(kStart + m * 60, counter) == RiseDetector::News::Began;
        if (ideal.feed(counts, swing(m), swing(m) * 1.5)) {
            ++theirs;
            ideal.sum = 0;
        }
    }
    std::printf("false rises in a year at 20 pulses/min with a ±5 %% daily swing: %d (target <= 1); ideal %d\n", ours, theirs);
}

// Minutes from a step to `factor` times the background until each tells it, over many trials.
void delays(double factor, const char* name, bool withTarget) {
    constexpr int kTrials = 300;
    std::vector<double> ours, theirs;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::mt19937 random(1000 + trial);
        RiseDetector detector;
        Ideal ideal;
        double counter = 0;
        const std::int64_t step = 1440 + trial % 60;  // a day learned first
        std::optional<double> our, their;
        for (std::int64_t m = 0; m < step + 600 && (!our || !their); ++m) {
            const double rate = m >= step ? kBase * factor : kBase;
            const double counts = std::poisson_distribution<int>(rate)(random);
            counter += counts;
            const bool told = detector.feed(kStart + m * 60, counter) == RiseDetector::News::Began;
            if (m < step) {
                ideal.sum = 0;  // the ideal knows when to start; a false rise before the step is not timed
                continue;
            }
            if (told && !our) our = static_cast<double>(m - step + 1);
            if (ideal.feed(counts, kBase, rate) && !their) their = static_cast<double>(m - step + 1);
        }
        if (our) ours.push_back(*our);
        if (their) theirs.push_back(*their);
    }
    const auto quantile = [](std::vector<double> v, double q) -> double {
        if (v.empty()) return NAN;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
    };
    const double median = quantile(ours, 0.5), idealMedian = quantile(theirs, 0.5);
    std::printf("%s step, minutes to tell: median %.0f, 90th percentile %.0f (told in %zu of %d); ideal %.0f and %.0f; "
                "median %.2f x the ideal's%s\n",
                name, median, quantile(ours, 0.9), ours.size(), kTrials, idealMedian, quantile(theirs, 0.9),
                median / idealMedian, withTarget ? " (target <= 1.3)" : "");
}

}  // namespace

int main() {
    falseRises();
    delays(1.5, "+50 %", true);
    delays(3, "x3", false);
}
