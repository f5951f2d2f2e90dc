// The pieces of the monitor around a reading: figures, CSV, recordings, metrics, and
// the fast status read.
#include <gtest/gtest.h>

#include <sstream>

#include "../protocol/sample_reply.h"
#include "../serial/fake_serial_channel.h"
#include "monitor/csv_format.h"
#include "monitor/fast_reading.h"
#include "monitor/metrics_text.h"
#include "monitor/recording.h"
#include "monitor/session_figures.h"
#include "monitor/threshold_alarm.h"

namespace kestrion {
namespace {

using Q = Quantity;
// In UTC this is 2027-01-15T08:00:00, which the CSV test expects as 10:00 at an offset of 120
// minutes.
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

// Leaves every other quantity empty. With an empty dose it is still a reading taken, not a missed
// one.
Reading withDose(std::optional<double> dose) {
    Reading r{kAt, 0, {}};
    r.values[static_cast<std::size_t>(Q::DoseRate)] = dose;
    return r;
}

// The order of calls matters: each result depends on whether an outage is already running. Only
// the first miss reports a beginning and only the next reading an end, so a caller can announce
// both without keeping state of its own.
TEST(SessionFigures, RunningFiguresAndOutagesThatBeginAndEndOnce) {
    SessionFigures f;
    using C = SessionFigures::Change;
    EXPECT_EQ(f.taken(withDose(10)), C::None);
    EXPECT_EQ(f.missed(), C::OutageBegan);
    EXPECT_EQ(f.missed(), C::None);
    EXPECT_EQ(f.missed(), C::None);
    EXPECT_EQ(f.missedInOutage(), 3u);
    EXPECT_TRUE(f.inOutage());
    EXPECT_EQ(f.taken(withDose(20)), C::OutageEnded);
    EXPECT_EQ(f.taken(withDose(std::nullopt)), C::None);  // a reading without a dose rate counts, changes no figure
    EXPECT_EQ(f.takenCount(), 3u);
    EXPECT_EQ(f.missedCount(), 3u);
    EXPECT_EQ(f.minDoseRate(), 10);
    EXPECT_EQ(f.maxDoseRate(), 20);
    // The mean is over readings that carry a dose rate: (10 + 20) / 2 is 15, although three were
    // taken. The last dose rate likewise stays 20 after the empty reading.
    EXPECT_EQ(f.meanDoseRate(), 15);
    EXPECT_EQ(f.lastDoseRate(), 20);
    EXPECT_EQ(f.summary(), "last 20 \u00b5R/h, min 10, mean 15, max 20; 3 taken, 3 missed");
}

// The alarm rings on the step from below to at or above the threshold, and must fall below it
// again before it can ring once more.
TEST(ThresholdAlarm, RingsOncePerRise) {
    ThresholdAlarm alarm;
    EXPECT_FALSE(alarm.rises(1000));  // off by default
    alarm.setThreshold(20);
    struct Step { std::optional<double> dose; bool rings; };
    // 20 rings because reaching the threshold is enough. The empty dose doesn't re-arm the alarm,
    // so the 30 after it is silent. 19.9 does re-arm it, and 21 rings.
    const Step steps[] = {{10, false}, {20, true}, {25, false}, {std::nullopt, false}, {30, false},
                          {19.9, false}, {21, true}, {5, false}, {50, true}};
    for (const auto& s : steps) EXPECT_EQ(alarm.rises(s.dose), s.rings) << (s.dose ? *s.dose : -1);
    // The last step, 50, left the dose above the threshold. Removing the threshold must clear that
    // state too.
    alarm.setThreshold(std::nullopt);
    EXPECT_FALSE(alarm.rises(100));
    EXPECT_FALSE(alarm.above());
}

// Numbers are written without an exponent, even 1e20. A value that rounds to nothing becomes a
// plain 0, also when it was negative, so "-0" can't appear.
TEST(FormatNumber, DotAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {{15, "15"}, {21.5, "21.5"}, {-3.25, "-3.25"}, {0.15, "0.15"},
                                                    {1234567, "1234567"}, {-0.0000001, "0"}, {1e-7, "0"},
                                                    {1e20, "100000000000000000000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(formatNumber(v), text) << v;
    // A hostile reply may carry a 309-digit field: it is written whole, never as "inf".
    const double huge = 1.7e308;
    // Reading the text back must give exactly the same double, so no significant digit may be
    // lost.
    EXPECT_EQ(std::stod(formatNumber(huge)), huge);
}

// A row must survive writing and reading back, with its time, its UTC offset and its gaps, while a
// line of another shape is refused as a whole.
TEST(CsvFormat, HeaderRowAndReadingBack) {
    EXPECT_EQ(csvHeader().substr(0, 44), "time,dose_rate_uR_h,pulses_per_minute,max_ba");
    Reading r = readingFrom(completeReply(), kAt, 120);
    r.values[static_cast<std::size_t>(Q::PulsesPerMinute)].reset();
    const std::string row = csvRow(r);
    // The time takes 25 characters. The emptied pulse rate leaves two commas together, so later
    // values keep their columns.
    EXPECT_EQ(row.substr(0, 32), "2027-01-15T10:00:00+02:00,15,,45");
    // The time comes first and each quantity adds one comma, whether or not it has a value.
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), static_cast<long>(kQuantityCount));
    const auto back = readingFromCsvRow(row);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, kAt);
    EXPECT_EQ(back->utcOffsetMinutes, 120);
    // Compares the optionals as well, so a gap that came back as 0 would fail.
    EXPECT_EQ(back->values, r.values);
    EXPECT_TRUE(readingFromCsvRow(row + "\r"));  // a file that went through Windows

    // In turn: the header, an empty line, too few fields, one field too many, a time that can't be
    // parsed, and a dose that is no number. The last replaces characters 26 and 27, the "15" after
    // the time and its comma.
    for (const std::string& foreign : {csvHeader(), std::string(), std::string("1,2,3"), row + ",x",
                                       "yesterday" + row.substr(25), row.substr(0, 26) + "abc" + row.substr(28)}) {
        EXPECT_FALSE(readingFromCsvRow(foreign)) << foreign;
    }
}

TEST(MetricsText, GaugesOfTheLastGoodReadingCountersAndUp) {
    MonitorState state;
    state.attempts = 3;
    state.failures = 1;
    // Without a good reading, up is 0 and only the two counters accompany it.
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
    // The max of the same group is still expected above, so one missing value may not remove the
    // whole group.
    EXPECT_EQ(text.find("kestrion_pressure{kind=\"min\"}"), std::string::npos);  // missing, not 0
    EXPECT_EQ(text.find("kestrion_charge_cycles"), std::string::npos);
}

// Only /dev/meter exists on the fake channel, so any other name fails to open. The channel logs
// its calls as text, which lets the tests check their order.
class FastReadingTest : public ::testing::Test {
protected:
    FastReadingTest() { channel.existing = {"/dev/meter"}; }
    FakeSerialChannel channel;
};

// The complete list of calls is compared, so any wait or second read added to the fast path shows
// up here.
TEST_F(FastReadingTest, APromptMeterIsReadWithoutTheSettleWait) {
    channel.reply = completeReply();
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    const std::vector<std::string> expected = {"open /dev/meter", "write g", "readWithin 233 800", "close"};
    EXPECT_EQ(channel.calls, expected);
}

TEST_F(FastReadingTest, ASlowMeterGetsTheRestAsTheWindowsReadWould) {
    channel.reply = completeReply();
    // The first read brings 100 of the 233 bytes, so the fallback has to ask for exactly the other
    // 133. The reply must still come out whole, with both parts joined.
    channel.promptBytes = 100;
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    // Index 3 is the call after the open, the write and the limited read.
    EXPECT_EQ(channel.calls[3], "read 133");
    EXPECT_FALSE(channel.isOpen());
}

// The result holds either a reading or a cause. A reply cut short gives no partial reading, and
// the cause names how many bytes came.
TEST_F(FastReadingTest, AReadingOrWhyThereIsNone) {
    channel.reply = completeReply();
    const auto taken = takeReading(channel, "/dev/meter");
    ASSERT_TRUE(taken.reading);
    EXPECT_EQ((*taken.reading)[Quantity::DoseRate], 15);
    channel.reply = completeReply().substr(0, 120);
    const auto missed = takeReading(channel, "/dev/meter");
    EXPECT_FALSE(missed.reading);
    EXPECT_EQ(missed.cause, "incomplete reply: 120 of 233 bytes");
}

// The failure comes back in the result, with an empty reply and a kind the caller can act on.
TEST_F(FastReadingTest, APortThatDoesNotOpenSaysWhy) {
    const auto result = readStatusFast(channel, "/dev/other");
    EXPECT_FALSE(result.portOpen);
    EXPECT_EQ(result.reply, "");
    EXPECT_EQ(result.error.kind, FailureKind::NoSuchDevice);
}

}  // namespace
}  // namespace kestrion
