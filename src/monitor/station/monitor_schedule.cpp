#include "monitor/station/monitor_schedule.h"

namespace kestrion {

int MonitorSchedule::attemptEnded(Clock::time_point now) {
    next_ += interval_;
    int overran = 0;
    for (; next_ <= now; next_ += interval_) ++overran;
    return overran;
}

}  // namespace kestrion
