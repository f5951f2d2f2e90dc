#include "monitor/threshold_alarm.h"

namespace kestrion {

void ThresholdAlarm::setThreshold(std::optional<double> threshold) {
    threshold_ = threshold;
    above_ = false;
}

bool ThresholdAlarm::rises(std::optional<double> doseRate) {
    if (!doseRate) return false;
    const bool was = above_;
    above_ = threshold_ && *doseRate >= *threshold_;
    return above_ && !was;
}

}  // namespace kestrion
