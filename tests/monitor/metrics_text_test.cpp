// The text Prometheus scrapes.
#include "monitor/metrics_text.h"

#include <gtest/gtest.h>

#include "../protocol/sample_reply.h"

namespace kestrion {
namespace {

using Q = Quantity;
// A fixed moment, so the timestamp gauge can be compared as text.
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

// Checks the text in two stages. Before a good reading exists it is compared whole, so a gauge
// that appeared too early would fail the test. With a reading, only chosen lines are looked for,
// so other gauges can be added without touching this part.
TEST(MetricsText, GaugesOfTheLastGoodReadingCountersAndUp) {
    MonitorState state;
    state.attempts = 3;
    state.failures = 1;
    EXPECT_EQ(metricsText(state),
              "# HELP kestrion_up 1 when the latest reading succeeded, else 0.\n# TYPE kestrion_up gauge\nkestrion_up 0\n"
              "# HELP kestrion_readings_total Readings attempted.\n# TYPE kestrion_readings_total counter\n"
              "kestrion_readings_total 3\n# HELP kestrion_failed_readings_total Readings that brought no complete "
              "status reply.\n# TYPE kestrion_failed_readings_total counter\nkestrion_failed_readings_total 1\n");

    Reading r = readingFrom(completeReply(), kAt, 0);
    // Two values are taken out of an otherwise complete reply, one from a labelled group and one
    // that stands alone, because the two are left out differently below.
    r.values[static_cast<std::size_t>(Q::PressureMin)].reset();
    r.values[static_cast<std::size_t>(Q::ChargeCycles)].reset();
    state.lastGood = r;
    state.up = true;
    const std::string text = metricsText(state);
    // The line end in a pattern keeps 15 from matching 150. The same 15 µR/h must also appear as
    // 0.15 µSv/h, a hundredth of it. The card pattern stops before its figure, so only the
    // presence of a sample is checked.
    for (const char* line : {"kestrion_dose_rate_microroentgen_per_hour 15\n", "kestrion_dose_rate_microsievert_per_hour 0.15\n",
                             "kestrion_temperature_celsius{kind=\"current\"} 21\n", "kestrion_battery_volts 4.1\n",
                             "kestrion_pressure{kind=\"max\"} 752\n", "kestrion_last_reading_timestamp_seconds 1800000000\n",
                             "# TYPE kestrion_temperature_celsius gauge\n", "kestrion_up 1\n",
                             "kestrion_card_bytes{kind=\"total\"} "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("kestrion_pressure{kind=\"min\"}"), std::string::npos);  // missing, not 0
    // Searching for the bare name also catches HELP and TYPE lines, so a metric without a value
    // must leave no trace. For the pressure only the sample itself may be absent, since the max
    // still needs its group.
    EXPECT_EQ(text.find("kestrion_charge_cycles"), std::string::npos);
}

}  // namespace
}  // namespace kestrion
