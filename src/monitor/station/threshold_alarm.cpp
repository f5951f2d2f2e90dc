#include "monitor/station/threshold_alarm.h"

#include <utility>

namespace kestrion {

void ThresholdAlarm::setThreshold(std::optional<double> threshold) {
    threshold_ = threshold;
    above_ = false;
}

bool ThresholdAlarm::rises(std::optional<double> doseRate) {
    if (!doseRate || !threshold_) return false;
    if (*doseRate >= *threshold_) return !std::exchange(above_, true);
    if (*doseRate < *threshold_ * rearmFraction_) above_ = false;
    return false;
}

}  // namespace kestrion
