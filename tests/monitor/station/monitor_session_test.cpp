// What the monitor window shows, kept and computed without widgets: a run's readings and
// figures, the alarm, the dose since a reset, and a recording opened on another thread.
#include "monitor/station/monitor_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "monitor/recording/csv_format.h"

namespace kestrion {
namespace {

using Change = SessionFigures::Change;
constexpr std::int64_t kStart = 1'780'000'000;

Reading doseAt(std::int64_t seconds, double doseRate) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), 60, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = doseRate;
    return r;
}

std::chrono::system_clock::time_point at(std::int64_t seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

TEST(MonitorSessionRun, OutagesAreBreaksAndTheAlarmRisesOncePerRise) {
    MonitorSession session;
    session.setThreshold(50);
    const auto a = session.taken(doseAt(kStart, 40));
    const auto b = session.taken(doseAt(kStart + 10, 60));
    const auto c = session.taken(doseAt(kStart + 20, 70));
    const auto d = session.missed(at(kStart + 30));
    const auto e = session.missed(at(kStart + 40));
    const auto f = session.taken(doseAt(kStart + 50, 40));
    const auto g = session.taken(doseAt(kStart + 60, 55));

    EXPECT_EQ((std::vector<bool>{a.alarmRose, b.alarmRose, c.alarmRose, d.alarmRose, e.alarmRose, f.alarmRose, g.alarmRose}),
              (std::vector<bool>{false, true, false, false, false, false, true}));
    EXPECT_EQ((std::vector<Change>{d.change, e.change, f.change}),
              (std::vector<Change>{Change::OutageBegan, Change::None, Change::OutageEnded}));
    EXPECT_EQ(session.figures().takenCount(), 5u);
    EXPECT_EQ(session.figures().missedCount(), 2u);
    // A missed reading is a row without values, so every line breaks there.
    ASSERT_EQ(session.readings().size(), 7u);
    EXPECT_FALSE(session.readings().value(Quantity::DoseRate, 3));
    EXPECT_EQ(session.readings().seconds(3), kStart + 30);

    // Stopped and started again: everything stays, with a break where it stopped.
    session.resumeRun(at(kStart + 70));
    session.taken(doseAt(kStart + 80, 30));
    ASSERT_EQ(session.readings().size(), 9u);
    EXPECT_FALSE(session.readings().value(Quantity::DoseRate, 7));
    EXPECT_EQ(session.readings().value(Quantity::DoseRate, 8), 30);
    EXPECT_EQ(session.figures().takenCount(), 6u);
    EXPECT_EQ(session.figures().missedCount(), 2u);  // the break is no missed reading

    session.clear();
    EXPECT_EQ(session.readings().size(), 0u);
    EXPECT_EQ(session.figures().takenCount(), 0u);
    session.resumeRun(at(kStart + 90));  // nothing to break
    EXPECT_EQ(session.readings().size(), 0u);
}

TEST(MonitorSessionRun, TheDoseSinceAResetFollowsEveryReadingAndTheChoiceOfTime) {
    MonitorSession session;
    session.setDoseSince(kStart + 15);
    for (int i = 0; i < 4; ++i) session.taken(doseAt(kStart + 10 * i, 10));
    EXPECT_EQ(session.sinceReset().readings, 2u);  // at 20 and 30 s
    EXPECT_EQ(session.sinceReset().firstSeconds, kStart + 20);

    session.taken(doseAt(kStart - 3600, 10));  // the clock set back an hour
    EXPECT_EQ(session.sinceReset().readings, 2u);

    session.setDoseSince(kStart);
    EXPECT_EQ(session.sinceReset().readings, 4u);
    EXPECT_EQ(session.sinceReset().firstSeconds, kStart);
}

TEST(MonitorSessionRun, OnlyTheAveragesShownAreComputedForEveryReading) {
    MonitorSession session;
    for (int i = 0; i < 5; ++i) session.taken(doseAt(kStart + 10 * i, 10 + i));
    for (const auto& average : session.averages()) EXPECT_TRUE(average.empty());
    session.setAveragesShown({true, false, true});
    EXPECT_EQ(session.averages()[0].size(), 5u);
    EXPECT_TRUE(session.averages()[1].empty());
    session.taken(doseAt(kStart + 50, 15));
    EXPECT_EQ(session.averages()[2].size(), 6u);
}

class MonitorSessionOpening : public ::testing::Test {
protected:
    ~MonitorSessionOpening() override { std::filesystem::remove(path); }

    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string rows(int count) const {
        std::string text = csvHeader() + '\n';
        for (int i = 0; i < count; ++i) text += csvRow(doseAt(kStart + 10 * i, 10 + i % 3)) + '\n';
        return text;
    }
    MonitorSession::Opened open(MonitorSession& session, bool cancel = false) {
        auto work = session.opening(std::make_shared<RecordingFile>(openRecordingFile(path)));
        if (cancel) session.cancelOpening();
        work();
        return session.finishOpening();
    }

    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestrion-session-" + std::to_string(::getpid()) + ".csv");
};

TEST_F(MonitorSessionOpening, ARecordingBecomesTheReadingsWithItsFiguresAndStatistics) {
    write(rows(30) + "not a row\n");
    MonitorSession session;
    session.setDoseSince(kStart + 100);
    const auto opened = open(session);
    EXPECT_FALSE(opened.cancelled);
    EXPECT_EQ(opened.skipped, 1u);
    ASSERT_EQ(session.readings().size(), 30u);
    EXPECT_EQ(session.openedShare(), 1.0);
    EXPECT_EQ(session.figures().takenCount(), 30u);
    EXPECT_EQ(session.sinceReset().readings, 20u);
    const auto whole = session.statistics(kStart, kStart + 290);
    const auto computed = doseStatistics(session.readings(), {0, 30});
    EXPECT_EQ(whole.readings, 30u);
    EXPECT_DOUBLE_EQ(whole.dose_uR, computed.dose_uR);
    EXPECT_EQ(session.statistics(kStart + 100, kStart + 190).readings, 10u);
}

TEST_F(MonitorSessionOpening, AChoiceMadeWhileOpeningIsComputedAgain) {
    write(rows(12));
    MonitorSession session;
    auto work = session.opening(std::make_shared<RecordingFile>(openRecordingFile(path)));
    session.setAveragesShown({false, true, false});  // while the file is read
    session.setDoseSince(kStart + 60);
    work();
    session.finishOpening();
    EXPECT_EQ(session.averages()[1].size(), 12u);
    EXPECT_EQ(session.sinceReset().readings, 6u);
}

TEST_F(MonitorSessionOpening, ACancelledOrRefusedOpeningKeepsTheReadingsThere) {
    MonitorSession session;
    session.taken(doseAt(kStart, 10));
    write(rows(5));
    EXPECT_TRUE(open(session, true).cancelled);
    EXPECT_EQ(session.readings().size(), 1u);

    write("time,dose_rate_uR_h,dose_rate_uR_h\n2026-06-01T00:00:00+00:00,1,2\n");
    EXPECT_EQ(open(session).duplicateColumn, "dose_rate_uR_h");
    EXPECT_EQ(session.readings().size(), 1u);
    EXPECT_EQ(session.figures().takenCount(), 1u);
}

}  // namespace
}  // namespace kestrion
