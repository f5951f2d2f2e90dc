// The alarm that rings once per rise over the threshold.
#include "monitor/station/threshold_alarm.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(ThresholdAlarm, RingsOncePerRise) {
    ThresholdAlarm alarm;
    EXPECT_FALSE(alarm.rises(1000));  // off by default
    alarm.setThreshold(20);
    struct Step { std::optional<double> dose; bool rings; };
    const Step steps[] = {{10, false}, {20, true}, {25, false}, {std::nullopt, false}, {30, false},
                          {19.9, false}, {21, true}, {5, false}, {50, true}};
    for (const auto& s : steps) EXPECT_EQ(alarm.rises(s.dose), s.rings) << (s.dose ? *s.dose : -1);
    alarm.setThreshold(std::nullopt);
    EXPECT_FALSE(alarm.rises(100));
    EXPECT_FALSE(alarm.above());
}

}  // namespace
}  // namespace kestrion
