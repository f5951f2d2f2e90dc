#pragma once
// A sample measured against the background, as counting measurements are judged (ISO 11929):
// the net count rate and its uncertainty, the decision threshold above which a net rate is
// told from chance, and the detection limit, the smallest net rate found with a given
// probability in the same counting times. Rates are in pulses a second here; the texts give
// them a minute.
#include <cstdint>
#include <optional>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

// Pulses counted in a span of time, and the dose rate the meter showed meanwhile.
struct CountedSpan {
    double pulses = 0;
    double seconds = 0;
    double doseRateSeconds = 0;  // µR/h times seconds, for the meter's own ratio of dose rate to count rate
    double rate() const { return seconds > 0 ? pulses / seconds : 0; }
};

// The pulses of the recording's rows timed in [fromSeconds, toSeconds], from the total-pulse
// counter's steps; a break in the counter, and a gap as the statistics count one (a meter
// switched off with its counter kept), count neither pulses nor time.
CountedSpan countBetween(const RecordedColumns& columns, std::int64_t fromSeconds, std::int64_t toSeconds);

struct SampleVerdict {
    double background = 0, gross = 0;  // pulses a second
    double net = 0, uncertainty = 0;   // the net rate and its standard uncertainty
    double decisionThreshold = 0, detectionLimit = 0;
    bool detected = false;                 // net > decisionThreshold
    std::optional<double> microRPerRate;  // µR/h per pulse a second, from the meter's own readings
};

// The quantile of the standard normal distribution at p (0 < p < 1).
double normalQuantile(double p);

SampleVerdict judgeSample(const CountedSpan& background, const CountedSpan& sample, double alpha, double beta);

// The detection limit for a background rate `r0` counted `t0` seconds and a sample counted
// `tg` seconds.
double detectionLimit(double r0, double t0, double tg, double alpha, double beta);

// How long to count the sample, with the background as counted, so that a rise of `relative`
// (0.2: 20 %) above it is at the detection limit; none when no time would do, the background
// count being too short.
std::optional<double> sampleSecondsToDetect(double r0, double t0, double relative, double alpha, double beta);
// The same with background and sample counted as long each.
double equalSecondsToDetect(double r0, double relative, double alpha, double beta);

}  // namespace kestrion
