#pragma once
// A sample measured in the window while it monitors: the background is counted for its time,
// the user puts the sample by the meter and says so, then the sample is counted for its
// time. Driven by the readings alone, so it can be tried without a clock: a phase is done
// when its pulses span its time.
#include <cstdint>

#include "monitor/analysis/sample_measurement.h"
#include "monitor/reading.h"
#include "monitor/recording/recorded_columns.h"

namespace kestrion {

class SampleRun {
public:
    enum class Phase { Background, Placing, Sample, Done };

    SampleRun(double backgroundSeconds, double sampleSeconds);

    // A reading of the meter; one taken while the sample is being put in place counts for
    // neither span.
    void taken(const Reading& reading);
    // The sample is by the meter: its count begins with the next reading.
    void placed();

    Phase phase() const { return phase_; }
    CountedSpan background() const;
    CountedSpan sample() const;
    double progress() const;  // of the phase under way, 0 to 1
    // From what was counted, also when stopped early; with no sample counted, none.
    bool judged() const { return sample().seconds > 0; }
    SampleVerdict verdict(double alpha = 0.05, double beta = 0.05) const;

private:
    static CountedSpan counted(const RecordedColumns& readings);

    double backgroundSeconds_, sampleSeconds_;
    Phase phase_ = Phase::Background;
    RecordedColumns background_, sample_;
};

}  // namespace kestrion
