#include "monitor/recording/sample_history.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// A row read back is the row written, whatever the user named the sample; what is not a row
// (the header, another program's line, a row cut short) is passed over.
TEST(SampleHistory, ReadsBackWhatItWrote) {
    const SampleVerdict verdict{.background = 20.0 / 60, .gross = 25.0 / 60, .net = 5.0 / 60, .uncertainty = 0.866 / 60,
                                .decisionThreshold = 1.343 / 60, .detectionLimit = 2.731 / 60, .detected = true,
                                .microRPerRate = 60.0};
    const char* const names[] = {"плитка", "a tile, \"glazed\"", "two\nlines", ""};
    std::string file = sampleHistoryHeader() + "\n";
    for (const char* name : names) {
        file += sampleHistoryRow(sampleRecord("2027-01-04T10:00:00+03:00", name, {1200, 3600, 0}, {1500, 3600, 0}, verdict, true)) + "\n";
    }
    file += "something,else\n" + sampleHistoryRow(sampleRecord("t", "cut", {}, {}, verdict, false)).substr(0, 30) + "\n";
    file += sampleHistoryRow(sampleRecord("2027-01-04T11:00:00+03:00", "stopped", {60, 60, 0}, {70, 30, 0}, {}, false));

    const std::vector<SampleRecord> got = readSampleHistory(file);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].name, "плитка");
    EXPECT_EQ(got[1].name, "a tile, \"glazed\"");
    EXPECT_EQ(got[2].name, "two lines");
    EXPECT_EQ(got[3].name, "");
    EXPECT_EQ(got[0].time, "2027-01-04T10:00:00+03:00");
    EXPECT_TRUE(got[0].detected && got[0].complete);
    EXPECT_EQ(got[0].background.pulses, 1200);
    EXPECT_EQ(got[0].sample.seconds, 3600);
    EXPECT_NEAR(got[0].netPerMinute, 5, 1e-3);
    EXPECT_NEAR(got[0].limitPerMinute, 2.731, 1e-3);
    EXPECT_NEAR(*got[0].net_uR_h, 5, 1e-3);
    EXPECT_FALSE(got[4].detected || got[4].complete);
    EXPECT_FALSE(got[4].net_uR_h);
}

}  // namespace
}  // namespace kestrion
