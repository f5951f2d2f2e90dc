#include "monitor/analysis/sample_measurement.h"

#include <cmath>
#include <numbers>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/analysis/pulse_counter.h"

namespace kestrion {
namespace {

// Past a year of counting nothing is "how long": the answer is that it cannot be seen.
constexpr double kLongestCount = 365.25 * 86400;

// The smallest t in (0, kLongestCount] with limit(t) <= wanted, for a limit that falls with t.
std::optional<double> shortestTime(double wanted, auto limit) {
    if (limit(kLongestCount) > wanted) return std::nullopt;
    double low = 0, high = kLongestCount;
    for (int i = 0; i < 200 && high - low > 0.01; ++i) {
        const double middle = (low + high) / 2;
        (limit(middle) <= wanted ? high : low) = middle;
    }
    return high;
}

}  // namespace

CountedSpan countBetween(const RecordedColumns& c, std::int64_t from, std::int64_t to) {
    CountedSpan span;
    const RecordedColumns picked = readingsBetween(c, from, to);
    const Gaps gaps(picked, {0, picked.size()});
    PulseCounter counter;
    for (std::size_t row = 0; row < picked.size(); ++row) {
        const auto interval = counter.feed(picked.seconds(row), picked.valueOrNaN(Quantity::TotalPulses, row));
        if (!interval || gaps.endsAt(row)) continue;
        const auto seconds = static_cast<double>(interval->to - interval->from);
        span.pulses += interval->pulses;
        span.seconds += seconds;
        if (const auto rate = picked.value(Quantity::DoseRate, row)) span.doseRateSeconds += *rate * seconds;
    }
    return span;
}

// Acklam's rational approximation, refined by one Newton step: far closer than any count.
double normalQuantile(double p) {
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01,  -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    const auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    };
    double x = 0;
    if (p < 0.02425) {
        x = tail(std::sqrt(-2 * std::log(p)));
    } else if (p > 1 - 0.02425) {
        x = -tail(std::sqrt(-2 * std::log(1 - p)));
    } else {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    return x - e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
}

// r# = r* + k(1-β)·u(r#), u²(r#) = (r# + r0)/tg + r0/t0, solved for r# (a quadratic); for
// α = β it is 2·r* + k²/tg.
double detectionLimit(double r0, double t0, double tg, double alpha, double beta) {
    const double kAlpha = normalQuantile(1 - alpha), kBeta = normalQuantile(1 - beta);
    const double threshold = kAlpha * std::sqrt(r0 * (1 / tg + 1 / t0));
    const double k2 = kBeta * kBeta, half = k2 / tg / 2;
    return threshold + half + std::sqrt(half * half + k2 * ((threshold + r0) / tg + r0 / t0));
}

SampleVerdict judgeSample(const CountedSpan& background, const CountedSpan& sample, double alpha, double beta) {
    SampleVerdict v;
    const double t0 = background.seconds, tg = sample.seconds;
    v.background = background.rate();
    v.gross = sample.rate();
    v.net = v.gross - v.background;
    v.uncertainty = std::sqrt(v.gross / tg + v.background / t0);
    v.decisionThreshold = normalQuantile(1 - alpha) * std::sqrt(v.background * (1 / tg + 1 / t0));
    v.detectionLimit = detectionLimit(v.background, t0, tg, alpha, beta);
    v.detected = v.net > v.decisionThreshold;
    const double pulses = background.pulses + sample.pulses;
    if (pulses > 0 && background.doseRateSeconds + sample.doseRateSeconds > 0) {
        v.microRPerRate = (background.doseRateSeconds + sample.doseRateSeconds) / (t0 + tg) / (pulses / (t0 + tg));
    }
    return v;
}

std::optional<double> sampleSecondsToDetect(double r0, double t0, double relative, double alpha, double beta) {
    return shortestTime(relative * r0, [&](double tg) { return detectionLimit(r0, t0, tg, alpha, beta); });
}

double equalSecondsToDetect(double r0, double relative, double alpha, double beta) {
    return shortestTime(relative * r0, [&](double t) { return detectionLimit(r0, t, t, alpha, beta); }).value_or(kLongestCount);
}

}  // namespace kestrion
