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
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

Reading withDose(std::optional<double> dose) {
    Reading r{kAt, 0, {}};
    r.values[static_cast<std::size_t>(Q::DoseRate)] = dose;
    return r;
}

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
    EXPECT_EQ(f.meanDoseRate(), 15);
    EXPECT_EQ(f.lastDoseRate(), 20);
    EXPECT_EQ(f.summary(), "last 20 \u00b5R/h, min 10, mean 15, max 20; 3 taken, 3 missed");
}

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

TEST(FormatNumber, DotAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {{15, "15"}, {21.5, "21.5"}, {-3.25, "-3.25"}, {0.15, "0.15"},
                                                    {1234567, "1234567"}, {-0.0000001, "0"}, {1e-7, "0"},
                                                    {1e20, "100000000000000000000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(formatNumber(v), text) << v;
    // A hostile reply may carry a 309-digit field: it is written whole, never as "inf".
    const double huge = 1.7e308;
    EXPECT_EQ(std::stod(formatNumber(huge)), huge);
}

TEST(CsvFormat, HeaderRowAndReadingBack) {
    EXPECT_EQ(csvHeader().substr(0, 44), "time,dose_rate_uR_h,pulses_per_minute,max_ba");
    Reading r = readingFrom(completeReply(), kAt, 120);
    r.values[static_cast<std::size_t>(Q::PulsesPerMinute)].reset();
    const std::string row = csvRow(r);
    EXPECT_EQ(row.substr(0, 32), "2027-01-15T10:00:00+02:00,15,,45");
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), static_cast<long>(kQuantityCount));
    const auto back = readingFromCsvRow(row);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->time, kAt);
    EXPECT_EQ(back->utcOffsetMinutes, 120);
    EXPECT_EQ(back->values, r.values);
    EXPECT_TRUE(readingFromCsvRow(row + "\r"));  // a file that went through Windows

    for (const std::string& foreign : {csvHeader(), std::string(), std::string("1,2,3"), row + ",x",
                                       "yesterday" + row.substr(25), row.substr(0, 26) + "abc" + row.substr(28)}) {
        EXPECT_FALSE(readingFromCsvRow(foreign)) << foreign;
    }
}

TEST(Recording, ReadsEveryRowOfOursAndCountsTheRest) {
    const std::string row = csvRow(readingFrom(completeReply(), kAt, 120));
    std::istringstream in(csvHeader() + "\r\n" + row + "\r\n\n" + "not,a,reading\n" + row + "\n" + csvHeader() + "\n" +
                          row.substr(0, 30));
    const Recording recording = readRecording(in);
    EXPECT_EQ(recording.readings.size(), 2u);
    EXPECT_EQ(recording.skipped, 2u);  // the foreign row and the cut-off last one
    EXPECT_EQ(recording.readings.at(1).time, kAt);
    EXPECT_EQ(recording.readings.at(1).values, readingFrom(completeReply(), kAt, 120).values);

    // A line longer than any row is skipped whole, and the rows around it are read.
    std::istringstream endless(row + "\n" + std::string(200'000, ',') + "\n" + row + "\n");
    const Recording around = readRecording(endless);
    EXPECT_EQ(around.readings.size(), 2u);
    EXPECT_EQ(around.skipped, 1u);
}

// The size told sizes the columns; a size far beyond memory (a sparse file) must not.
TEST(Recording, ASizeBeyondMemoryReservesNoMoreThanABound) {
    const std::string row = csvRow(readingFrom(completeReply(), kAt, 120)) + "\n";
    std::string rows;
    while (rows.size() < (std::size_t{1} << 20)) rows += row;
    std::istringstream in(csvHeader() + "\n" + rows);
    const Recording recording = readRecording(in, std::uint64_t{1} << 40);
    EXPECT_EQ(recording.readings.size(), rows.size() / row.size());
}

TEST(Recording, ColumnsByTheirNamesAndOnlyNumbersOfOurs) {
    // Another column order, an unknown column, and a cell count that does not fit.
    std::istringstream in("extra,pressure,time,dose_rate_uR_h\n"
                          "x,745.2,2026-12-16T02:57:06+01:00,27\n"
                          "y,,2026-12-16T02:57:16+01:00,28.5\n"
                          "z,745.2,2026-12-16T02:57:26+01:00\n");
    Recording r = readRecording(in);
    ASSERT_EQ(r.readings.size(), 2u);
    EXPECT_EQ(r.skipped, 1u);
    EXPECT_EQ(r.readings.seconds(0), 1797386226);
    EXPECT_EQ(r.readings.at(0).utcOffsetMinutes, 60);
    EXPECT_EQ(r.readings.at(0)[Quantity::PressureCurrent], 745.2);  // as written, not as a float
    EXPECT_EQ(r.readings.at(0)[Quantity::DoseRate], 27);
    EXPECT_FALSE(r.readings.at(1)[Quantity::PressureCurrent]);
    EXPECT_FALSE(r.readings.at(1)[Quantity::TemperatureCurrent]);

    // What a number cell takes.
    const std::string head = "time,dose_rate_uR_h\n2026-12-16T02:57:06+01:00,";
    // A float keeps the dose rate: a number past its range is no reading of a meter.
    const std::pair<std::string, std::optional<double>> cells[] = {
        {"12.5", 12.5}, {"-3", -3}, {"+4", 4}, {".5", 0.5}, {"1e5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"-", std::nullopt}, {"10000000000000000000000000000000000000000", std::nullopt}, {"1.2.3", std::nullopt}, {" 7", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const auto& [cell, value] : cells) {
        std::istringstream one(head + cell + "\n");
        const Recording read = readRecording(one);
        EXPECT_EQ(read.readings.size(), value ? 1u : 0u) << cell;
        EXPECT_EQ(read.skipped, value ? 0u : 1u) << cell;
        if (value && read.readings.size() == 1) {
            EXPECT_EQ(read.readings.at(0)[Quantity::DoseRate], value) << cell;
        }
    }
    const char* badTimes[] = {"2026-12-16 02:57:06+01:00", "2026-13-16T02:57:06+01:00", "2026-12-16T02:57:06Z",
                              "2026-12-16T02:57:06+01:00x", "2026-12-16T24:00:00+00:00", "2826-12-16T00:00:00+00:00"};
    for (const char* time : badTimes) EXPECT_FALSE(parseIsoTime(time)) << time;
}

TEST(Recording, WrittenBackAsReadLeavingOutMissedReadings) {
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) {
        Reading r = readingFrom(completeReply(), kAt + std::chrono::seconds(10 * i), 120);
        r.values[static_cast<std::size_t>(Quantity::PressureCurrent)] = 745.2 + i;  // no float's exact number
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = 30'000'001.0 + i;
        if (i == 2) r.values = {};  // a missed reading, as the window keeps one
        rows.push_back(csvRow(r));
    }
    std::string file = csvHeader() + "\n";
    for (const auto& row : rows) file += row + "\n";
    std::istringstream in(file);
    const Recording read = readRecording(in);
    ASSERT_EQ(read.readings.size(), 5u);

    std::string written;
    EXPECT_EQ(writeRecording(read.readings, 1, 4, [&](std::string_view line) { written += line; }), 2u);
    EXPECT_EQ(written, csvHeader() + "\n" + rows[1] + "\n" + rows[3] + "\n");
    written.clear();
    EXPECT_EQ(writeRecording(read.readings, 2, 2, [&](std::string_view line) { written += line; }), 0u);
    EXPECT_EQ(written, csvHeader() + "\n");
}

TEST(Recording, RowsAcrossChunksProgressAndCancel) {
    // Some three megabytes: rows fall across the reader's chunks.
    std::string text = csvHeader() + "\n";
    Reading r = readingFrom(completeReply(), kAt, 120);
    const std::size_t rows = 25'000;
    for (std::size_t i = 0; i < rows; ++i) {
        r.time = kAt + std::chrono::seconds(i);
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = 30'000'000.0 + i;  // past a float's integers
        text += csvRow(r) + "\n";
    }
    std::istringstream in(text);
    std::vector<double> shares;
    const Recording all = readRecording(in, text.size(), [&](double share) { shares.push_back(share); return true; });
    ASSERT_EQ(all.readings.size(), rows);
    EXPECT_EQ(all.skipped, 0u);
    EXPECT_EQ(all.readings.seconds(rows - 1) - all.readings.seconds(0), static_cast<std::int64_t>(rows - 1));
    EXPECT_EQ(all.readings.value(Quantity::TotalPulses, rows - 1), 30'000'000.0 + rows - 1);
    ASSERT_GE(shares.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);

    std::istringstream again(text);
    const Recording stopped = readRecording(again, text.size(), [](double) { return false; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_LT(stopped.readings.size(), rows);
}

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

class FastReadingTest : public ::testing::Test {
protected:
    FastReadingTest() { channel.existing = {"/dev/meter"}; }
    FakeSerialChannel channel;
};

TEST_F(FastReadingTest, APromptMeterIsReadWithoutTheSettleWait) {
    channel.reply = completeReply();
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    const std::vector<std::string> expected = {"open /dev/meter", "write g", "readWithin 233 800", "close"};
    EXPECT_EQ(channel.calls, expected);
}

TEST_F(FastReadingTest, ASlowMeterGetsTheRestAsTheWindowsReadWould) {
    channel.reply = completeReply();
    channel.promptBytes = 100;
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    EXPECT_EQ(channel.calls[3], "read 133");
    EXPECT_FALSE(channel.isOpen());
}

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

TEST_F(FastReadingTest, APortThatDoesNotOpenSaysWhy) {
    const auto result = readStatusFast(channel, "/dev/other");
    EXPECT_FALSE(result.portOpen);
    EXPECT_EQ(result.reply, "");
    EXPECT_EQ(result.error.kind, FailureKind::NoSuchDevice);
}

}  // namespace
}  // namespace kestrion
