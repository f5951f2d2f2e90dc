// The window's recording by default: a file a day, named by the reading's local date.
#include "monitor/recording/daily_record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "monitor/recording/csv_format.h"

namespace kestrion {
namespace {

namespace fs = std::filesystem;

// 2026-12-17 23:59:50 at UTC+03:00, and ten seconds later, the next day there.
constexpr std::int64_t kBeforeMidnight = 1'797'541'190;

Reading at(std::int64_t seconds, double dose) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), 180, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct DailyRecordFileTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("kestrion-daily-" + std::to_string(::getpid())) / "Kestrion";
    std::vector<OutputNews> told;
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    DailyRecordFile recording(const fs::path& where) {
        return DailyRecordFile(where.string(), "Port 5", csvHeader(), csvRow, [this](const OutputNews& n) { told.push_back(n); });
    }
};

TEST_F(DailyRecordFileTest, EachLocalDayGoesToItsOwnFileInAFolderMadeForIt) {
    EXPECT_EQ(localDay(at(kBeforeMidnight, 0)), "2026-12-17");
    EXPECT_EQ(localDay(at(kBeforeMidnight + 10, 0)), "2026-12-18");
    auto daily = recording(folder);
    daily.taken(at(kBeforeMidnight - 10, 10));
    daily.taken(at(kBeforeMidnight, 11));
    daily.taken(at(kBeforeMidnight + 10, 12));
    const auto first = linesOf(folder / "2026-12-17 Port 5.csv");
    const auto second = linesOf(folder / "2026-12-18 Port 5.csv");
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first.front(), csvHeader());
    EXPECT_EQ(second.front(), csvHeader());
    EXPECT_EQ(second.back(), csvRow(at(kBeforeMidnight + 10, 12)));
}

// A folder that cannot be made (a file stands in its way) is told once, not at every reading.
TEST_F(DailyRecordFileTest, AFolderThatCannotBeMadeIsToldOnce) {
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file, not a folder";
    auto daily = recording(folder / "below");
    for (int i = 0; i < 3; ++i) daily.taken(at(kBeforeMidnight - 30 + i, 10));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().state, OutputNews::State::Failing);
    EXPECT_NE(describeNews(told.front()).find("cannot record: "), std::string::npos);
}

}  // namespace
}  // namespace kestrion

namespace kestrion {
namespace {

// What an output reads back after an outage: each day's file from the outage's day to today,
// oldest first, once each, a month at most.
TEST(DailyRecordings, BetweenTwoTimesAreEachDaysFile) {
    const auto at = [](std::int64_t seconds) {
        const auto time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
        return (std::filesystem::path("d") / dailyRecordingName(localDay({time, localUtcOffsetMinutes(time), {}}), "Port 5")).string();
    };
    const std::int64_t now = 1'797'000'000;
    EXPECT_EQ(dailyRecordingsBetween("d", "Port 5", now - 60, now).size(), std::size_t(at(now - 60) == at(now) ? 1 : 2));
    const auto three = dailyRecordingsBetween("d", "Port 5", now - 2 * 86400, now);
    EXPECT_EQ(three, (std::vector<std::string>{at(now - 2 * 86400), at(now - 86400), at(now)}));
    const auto month = dailyRecordingsBetween("d", "Port 5", now - 100 * 86400, now);
    EXPECT_EQ(month.size(), 32u);  // 31 days back, and today
    EXPECT_EQ(month.back(), at(now));
}

}  // namespace
}  // namespace kestrion
