#include "monitor/station/sample_run.h"

#include <algorithm>

#include "monitor/analysis/dose_statistics.h"

namespace kestrion {

SampleRun::SampleRun(double backgroundSeconds, double sampleSeconds)
    : backgroundSeconds_(backgroundSeconds), sampleSeconds_(sampleSeconds), background_(kStatisticsQuantities),
      sample_(kStatisticsQuantities) {}

CountedSpan SampleRun::counted(const RecordedColumns& readings) {
    if (readings.empty()) return {};
    return countBetween(readings, readings.seconds(0), readings.seconds(readings.size() - 1));
}

void SampleRun::taken(const Reading& reading) {
    if (phase_ == Phase::Background) {
        background_.append(reading);
        if (counted(background_).seconds >= backgroundSeconds_) phase_ = Phase::Placing;
    } else if (phase_ == Phase::Sample) {
        sample_.append(reading);
        if (counted(sample_).seconds >= sampleSeconds_) phase_ = Phase::Done;
    }
}

void SampleRun::placed() {
    if (phase_ == Phase::Placing) phase_ = Phase::Sample;
}

CountedSpan SampleRun::background() const { return counted(background_); }
CountedSpan SampleRun::sample() const { return counted(sample_); }

double SampleRun::progress() const {
    switch (phase_) {
    case Phase::Background: return std::min(background().seconds / backgroundSeconds_, 1.0);
    case Phase::Sample: return std::min(sample().seconds / sampleSeconds_, 1.0);
    case Phase::Placing:
    case Phase::Done: return 1;
    }
    return 1;
}

SampleVerdict SampleRun::verdict(double alpha, double beta) const { return judgeSample(background(), sample(), alpha, beta); }

}  // namespace kestrion
