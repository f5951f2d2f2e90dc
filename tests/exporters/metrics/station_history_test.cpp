#include "exporters/metrics/station_history.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

Reading at(std::int64_t seconds, double dose) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), 60, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

// A week and a bit of minute readings: what is over a week old goes, within the hour's slack.
TEST(StationHistory, KeepsTheLastWeek) {
    StationHistory history;
    const std::int64_t start = 1'790'000'000;
    for (int minute = 0; minute <= (7 * 24 + 2) * 60; ++minute) history.taken(at(start + 60 * minute, 10 + minute % 7));
    const RecordedColumns& kept = history.readings();
    const std::int64_t newest = start + (7 * 24 + 2) * 60 * 60;
    EXPECT_EQ(kept.seconds(kept.size() - 1), newest);
    EXPECT_GE(kept.seconds(0), newest - StationHistory::kKept - 3600);
    EXPECT_LE(kept.seconds(0), newest - StationHistory::kKept);
}

// Seeded from a recording: only its last week before now, so the page's chart starts full.
TEST(StationHistory, LearnsTheLastWeekOfARecording) {
    RecordedColumns recording;
    const std::int64_t now = 1'790'100'000;
    constexpr std::int64_t kWeek = 7 * 86400;
    for (const std::int64_t ago : std::initializer_list<std::int64_t>{2 * kWeek, kWeek + 1, kWeek - 1, 3600, 60, -60}) recording.append(at(now - ago, 12));
    StationHistory history;
    history.learnFrom(recording, now);
    ASSERT_EQ(history.readings().size(), 3u);
    EXPECT_EQ(history.readings().seconds(0), now - kWeek + 1);
    EXPECT_EQ(history.readings().seconds(2), now - 60);
}

}  // namespace
}  // namespace kestrion
