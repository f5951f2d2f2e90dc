#include "monitor/station/monitor_schedule.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using namespace std::chrono_literals;
using Clock = MonitorSchedule::Clock;

// Attempts of 0.2 s, then a 3.5 s one (an outage's timeout), then quick again, every second:
// the slots the slow one overran are missed, and the beat stays where it was.
TEST(MonitorSchedule, ASlowAttemptMissesTheSlotsItOverranAndShiftsNone) {
    const Clock::time_point start{};
    MonitorSchedule schedule(start, 1s);
    struct Step { Clock::duration endedAfterStart; int overran; Clock::duration next; };
    const Step steps[] = {
        {200ms, 0, 1s},
        {1200ms, 0, 2s},
        {5500ms, 3, 6s},  // the attempt due at 2 s overran 3, 4 and 5 s
        {6100ms, 0, 7s},
        {8000ms, 1, 9s},  // ended exactly when 8 s was due: that slot is gone too
    };
    for (const auto& step : steps) {
        EXPECT_EQ(schedule.attemptEnded(start + step.endedAfterStart), step.overran)
            << std::chrono::duration_cast<std::chrono::milliseconds>(step.endedAfterStart).count();
        EXPECT_EQ(schedule.next(), start + step.next);
    }
}

}  // namespace
}  // namespace kestrion
