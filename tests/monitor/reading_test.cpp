/*
 * Checks how a raw reply becomes a Reading and how its time is printed. The tests pass the sample
 * reply, whole or with one field replaced, through readingFrom and compare the optional values
 * that come out. A field that cannot be read must give an empty optional, so a missing number is
 * not taken for a measured zero.
 */
#include "monitor/reading.h"

#include <gtest/gtest.h>

#include "../protocol/sample_reply.h"

namespace kestrion {
namespace {

using Q = Quantity;
// 2027-01-15 08:00:00 UTC, fixed so that the ISO texts expected below can be written out.
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

TEST(Reading, EveryNumberOfACompleteReply) {
    const Reading r = readingFrom(completeReply(), kAt, 60);
    const std::pair<Q, double> expected[] = {
        {Q::DoseRate, 15}, {Q::PulsesPerMinute, 18}, {Q::MaxBackground, 45}, {Q::MeanLastMinute, 14},
        {Q::MeanLogPeriod, 13}, {Q::MaxLogPeriod, 40}, {Q::TotalPulses, 1234567}, {Q::SessionPulses, 12345},
        {Q::TemperatureCurrent, 21}, {Q::TemperatureMin, 19}, {Q::TemperatureMax, 24}, {Q::PressureCurrent, 745},
        {Q::PressureMin, 740}, {Q::PressureMax, 752}, {Q::BatteryVoltage, 4100}, {Q::ChargeCycles, 12},
        {Q::CardFree, 1523}, {Q::CardTotal, 1910},  // the padding after the last field is no part of it
    };
    // An empty optional equals no number, so a missing quantity fails here too.
    for (const auto& [q, value] : expected) EXPECT_EQ(r[q], value) << static_cast<int>(q);
    EXPECT_EQ(r.doseRateMicroSievert(), 0.15);
    EXPECT_EQ(r.time, kAt);
    EXPECT_EQ(r.utcOffsetMinutes, 60);
}

TEST(Reading, MalformedFieldsAreMissingNeverZero) {
    struct Case { int field; std::string text; Q quantity; std::optional<double> value; };
    const Case cases[] = {
        {32, "15", Q::DoseRate, 15},        {32, "", Q::DoseRate, std::nullopt},
        {32, "1x", Q::DoseRate, std::nullopt}, {32, "-5", Q::DoseRate, std::nullopt},  // no sign on a dose rate
        {32, "1.5", Q::DoseRate, std::nullopt}, {32, " 15", Q::DoseRate, std::nullopt},
        {32, "0015", Q::DoseRate, 15},      {32, "0", Q::DoseRate, 0},
        {40, "+21.5", Q::TemperatureCurrent, 21.5}, {40, "-3.25", Q::TemperatureCurrent, -3.25},
        {40, "21.", Q::TemperatureCurrent, 21}, {40, ".5", Q::TemperatureCurrent, 0.5},
        {40, "+", Q::TemperatureCurrent, std::nullopt}, {40, "1.2.3", Q::TemperatureCurrent, std::nullopt},
        {40, "--1", Q::TemperatureCurrent, std::nullopt}, {40, "1e3", Q::TemperatureCurrent, std::nullopt},
        {43, "745.2", Q::PressureCurrent, 745.2}, {43, "+745", Q::PressureCurrent, std::nullopt},
        {38, "0001234567", Q::TotalPulses, 1234567},
        {46, "4100\r\n", Q::BatteryVoltage, std::nullopt},  // only the last field may carry padding
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so one case's text cannot reach the next.
        auto fields = sampleFields();
        // The table counts fields from one: 32, the dose rate, is index 31.
        fields[static_cast<std::size_t>(c.field - 1)] = c.text;
        EXPECT_EQ(readingFrom(completeReply(fields), kAt, 0)[c.quantity], c.value) << c.field << " '" << c.text << "'";
    }
}

TEST(Reading, AShortReplyLeavesItsLaterFieldsMissing) {
    const Reading r = readingFrom("45:14:05", kAt, 0);
    for (const auto& value : r.values) EXPECT_FALSE(value);
    EXPECT_FALSE(r.doseRateMicroSievert());
    EXPECT_FALSE(readingFrom("", kAt, 0)[Q::DoseRate]);
}

TEST(Reading, IsoTimeCarriesTheLocalOffset) {
    // The instant stays the same while the clock time moves with the offset: 180 minutes turn
    // 08:00 into 11:00, and -330 minutes, five and a half hours back, into 02:30.
    EXPECT_EQ(isoTime(kAt, 0), "2027-01-15T08:00:00+00:00");
    EXPECT_EQ(isoTime(kAt, 180), "2027-01-15T11:00:00+03:00");
    EXPECT_EQ(isoTime(kAt, -330), "2027-01-15T02:30:00-05:30");
}

}  // namespace
}  // namespace kestrion
