// The recording's header and rows.
#include "monitor/recording/csv_format.h"

#include <gtest/gtest.h>

#include "../../protocol/sample_reply.h"
#include "monitor/recording/recording.h"

namespace kestrion {
namespace {

using Q = Quantity;
const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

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
                                       "yesterday" + row.substr(25)}) {
        EXPECT_FALSE(readingFromCsvRow(foreign)) << foreign;
    }
    // A cell that is no number is a missing value, the row still a reading.
    const auto bad = readingFromCsvRow(row.substr(0, 26) + "abc" + row.substr(28));
    ASSERT_TRUE(bad);
    EXPECT_FALSE((*bad)[Q::DoseRate]);
    EXPECT_EQ((*bad)[Q::TemperatureCurrent], r[Q::TemperatureCurrent]);
}

}  // namespace
}  // namespace kestrion
