#include "monitor/analysis/rise_climate.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'800'000'000;

// Readings every 10 min from kStart for `hours`, the pressure falling 1 a hour from 750 and
// the temperature steady at 20; none in the hour `missing`, if any.
RecordedColumns readings(int hours, int missing = -1) {
    RecordedColumns c;
    for (int m = 0; m <= hours * 60; m += 10) {
        if (m / 60 == missing) continue;
        Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(kStart + m * 60)), 60, {}};
        r.values[static_cast<std::size_t>(Quantity::PressureCurrent)] = 750 - m / 60.0;
        r.values[static_cast<std::size_t>(Quantity::TemperatureCurrent)] = 20;
        c.append(r);
    }
    return c;
}

TEST(RiseClimate, TellsTheChangeBeforeAndDuringARise) {
    // A rise from hour 4 to hour 6: the 3 h before it from hour 1.
    const RiseClimate c = riseClimate(readings(8), kStart + 4 * 3600, kStart + 6 * 3600);
    EXPECT_DOUBLE_EQ(*c.pressureBefore, -3);
    EXPECT_DOUBLE_EQ(*c.pressureDuring, -2);
    EXPECT_DOUBLE_EQ(*c.temperatureBefore, 0);
    // Between readings, the one before; none where the last one is over 15 min before.
    EXPECT_DOUBLE_EQ(*riseClimate(readings(8), kStart + 4 * 3600 + 300, kStart + 6 * 3600).pressureBefore, -3);
    const RiseClimate gap = riseClimate(readings(8, 0), kStart + 3 * 3600 + 1200, kStart + 6 * 3600);
    EXPECT_FALSE(gap.pressureBefore);
    EXPECT_TRUE(gap.pressureDuring);
    // A rise in the recording's first hours: nothing before it.
    EXPECT_FALSE(riseClimate(readings(8), kStart + 3600, kStart + 2 * 3600).pressureBefore);
    EXPECT_FALSE(riseClimate(RecordedColumns{}, kStart, kStart).pressureDuring);
}

}  // namespace
}  // namespace kestrion
