// The text Prometheus scrapes.
#include "exporters/metrics/metrics_text.h"

#include <gtest/gtest.h>

#include "../../protocol/sample_reply.h"

namespace kestrion {
namespace {

using Q = Quantity;
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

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
    r.values[static_cast<std::size_t>(Q::PressureMin)].reset();
    r.values[static_cast<std::size_t>(Q::ChargeCycles)].reset();
    state.lastGood = r;
    state.up = true;
    const std::string text = metricsText(state);
    for (const char* line : {"kestrion_dose_rate_microroentgen_per_hour 15\n", "kestrion_dose_rate_microsievert_per_hour 0.15\n",
                             "kestrion_temperature_celsius{kind=\"current\"} 21\n", "kestrion_battery_volts 4.1\n",
                             "kestrion_pressure{kind=\"max\"} 752\n", "kestrion_last_reading_timestamp_seconds 1800000000\n",
                             "# TYPE kestrion_temperature_celsius gauge\n", "kestrion_up 1\n",
                             "kestrion_card_bytes{kind=\"total\"} "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("kestrion_pressure{kind=\"min\"}"), std::string::npos);  // missing, not 0
    EXPECT_EQ(text.find("kestrion_charge_cycles"), std::string::npos);
}

// The rise detector's state: nothing while it learns, the baseline and 0 once it knows it,
// and the rise's level, its distance from chance and its start while it lasts.
TEST(MetricsText, TheRiseOfTheCountRate) {
    MonitorState state;
    EXPECT_EQ(metricsText(state).find("kestrion_rise"), std::string::npos);
    EXPECT_EQ(metricsText(state).find("kestrion_baseline"), std::string::npos);
    state.rises = {RiseDetector::News::None, false, 20.5, std::nullopt};
    std::string text = metricsText(state);
    EXPECT_NE(text.find("\nkestrion_baseline_pulses_per_minute 20.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkestrion_rise 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("kestrion_rise_sigmas"), std::string::npos);
    state.rises = {RiseDetector::News::Began, true, 20.5, Rise{1800000000, 1800000600, {}, {}, 20.5, 31, 4.25}};
    text = metricsText(state);
    for (const char* line : {"\nkestrion_rise 1\n", "\nkestrion_rise_pulses_per_minute 31\n", "\nkestrion_rise_sigmas 4.25\n",
                             "\nkestrion_rise_start_timestamp_seconds 1800000000\n", "# TYPE kestrion_rise gauge\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kestrion
