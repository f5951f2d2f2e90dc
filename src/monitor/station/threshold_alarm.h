#pragma once
// The PC-side alarm: it rings once each time the dose rate rises to the threshold, not on
// every reading above it; it rings again once the rate fell below `rearmFraction` of it.
#include <optional>

namespace kestrion {

class ThresholdAlarm {
public:
    explicit ThresholdAlarm(double rearmFraction = 1.0) : rearmFraction_(rearmFraction) {}
    void setThreshold(std::optional<double> microRoentgenPerHour);  // none: off
    // True when this reading reaches the threshold and the one before did not. A reading
    // without a dose rate changes nothing.
    bool rises(std::optional<double> doseRate);
    bool above() const { return above_; }
    std::optional<double> threshold() const { return threshold_; }

private:
    double rearmFraction_;
    std::optional<double> threshold_;
    bool above_ = false;
};

}  // namespace kestrion
