// The station that kestrion-cli monitor and the monitor window both drive: an outage and a
// slow attempt give the same missed slots and the same recording, told to every output.
#include "monitor/station/monitor_station.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "../../protocol/sample_reply.h"
#include "../../serial/fake_serial_channel.h"
#include "monitor/number_format.h"
#include "monitor/recording/csv_format.h"
#include "monitor/recording/record_file.h"
#include "monitor/recording/recording.h"
#include "settings/clock_captures.h"

namespace kestrion {
namespace {

using Clock = MonitorStation::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// What the outputs are told, in order.
class Told final : public MonitorOutput {
public:
    explicit Told(std::vector<std::string>& events) : events_(events) {}
    void taken(const Reading& reading) override { events_.push_back("taken " + csvRow(reading).substr(26, 2)); }
    void missed(const ReadingFailure& failure) override { events_.push_back("missed: " + describeFailure(failure)); }
    void riseJudged(const RiseState& state) override {
        events_.push_back(std::string(state.rising ? "judged rising" : "judged") +
                          (state.baselinePerMinute ? ", baseline " + formatNumber(*state.baselinePerMinute) : ""));
    }
    void healthChecked(const HealthState& state) override {
        if (state.news == HealthState::News::ClockOff) events_.push_back("checked: clock off");
        if (state.news == HealthState::News::ClockSet) events_.push_back("checked: clock set from " + formatNumber(*state.clockOffsetSeconds));
    }

private:
    std::vector<std::string>& events_;
};

class MonitorStationTest : public ::testing::Test {
protected:
    MonitorStationTest() { channel.existing = {"/dev/meter"}; }
    ~MonitorStationTest() override { std::filesystem::remove(csv); }

    // The clock reads `times` one after the other: the start, then the end of each attempt.
    MonitorStation station(std::deque<milliseconds> times) {
        MonitorOutputs outputs;
        outputs.push_back(std::make_unique<RecordFile>(csv.string(), csvHeader(), csvRow, [](const OutputNews&) {}));
        outputs.push_back(std::make_unique<Told>(events));
        return MonitorStation(channel, "/dev/meter", seconds(10), std::move(outputs), [this, times]() mutable {
            const auto now = Clock::time_point(times.front());
            if (times.size() > 1) times.pop_front();
            return now;
        });
    }
    void meterAnswers(bool answers) {
        channel.reply = completeReply();
        channel.existing = answers ? std::set<std::string>{"/dev/meter"} : std::set<std::string>{};
    }
    std::size_t csvRows() const {
        std::ifstream in(csv);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines - 1;  // the header
    }

    FakeSerialChannel channel;
    std::vector<std::string> events;
    std::filesystem::path csv = std::filesystem::temp_directory_path() / ("kestrion-station-" + std::to_string(::getpid()));
};

TEST_F(MonitorStationTest, AnOutageAndASlowAttemptAreMissedSlots) {
    // Slots every 10 s: one answered, one with the meter gone, one answered that ends at 45 s
    // (the slots due at 30 and 40 s had no reading), then the one due at 50 s.
    auto s = station({milliseconds(0), milliseconds(100), milliseconds(10'100), milliseconds(45'000), milliseconds(50'200)});
    const bool answers[] = {true, false, true, true};
    int slots = 0;
    for (const bool answer : answers) {
        meterAnswers(answer);
        slots += s.attempt();
    }
    EXPECT_EQ(slots, 6);
    // Each reading is judged by the rise detector after it is taken; it is still learning.
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0], "taken 15");
    EXPECT_EQ(events[1], "judged");
    EXPECT_EQ(events[2].rfind("missed: ", 0), 0u);
    EXPECT_EQ(events[2], "missed: no such device: nothing answers at /dev/meter; is the meter plugged in?");
    EXPECT_EQ(events[3], "taken 15");
    EXPECT_EQ(events[4], "judged");
    EXPECT_EQ(events[5], "missed: the attempt before took longer than the interval");
    EXPECT_EQ(events[6], events[5]);
    EXPECT_EQ(events[7], "taken 15");
    EXPECT_EQ(events[8], "judged");
    EXPECT_EQ(s.next(), Clock::time_point(seconds(60)));
    EXPECT_EQ(csvRows(), 3u);  // a missed slot leaves no row
}

TEST_F(MonitorStationTest, TheSlotsLeftBoundWhatIsToldMissed) {
    auto s = station({milliseconds(0), milliseconds(45'000)});
    meterAnswers(true);
    EXPECT_EQ(s.attempt(2), 2);  // four slots overran, but only one was left to count
    EXPECT_EQ(events.size(), 3u);  // taken, judged, missed
}

// Restarted on its recording, a station judges its first reading against the baseline of the
// recording's last day: rows older than a day, or from a clock ahead, are passed over.
// The meter now on the port (its counter at 1234567) is not the one recorded (at 12380 a
// minute ago): its counter begins a new run, not a rise of a million pulses a minute.
TEST_F(MonitorStationTest, LearnsTheBaselineFromTheLastDayOfARecording) {
    const auto now = std::chrono::system_clock::now();
    const auto row = [now](int minutesAgo, int pulses) {
        return isoTime(now - std::chrono::minutes(minutesAgo), 0) + "," + std::to_string(pulses) + "\n";
    };
    std::string csv = "time,total_pulses\n" + row(26 * 60, 0) + row(25 * 60, 5000);
    for (int m = 120; m >= 1; --m) csv += row(m, 10000 + 20 * (120 - m));
    csv += row(-60, 99999);
    std::istringstream in(csv);
    const Recording recorded = readRecording(in);
    ASSERT_EQ(recorded.readings.size(), 123u);

    auto s = station({milliseconds(0), milliseconds(100)});
    const auto nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    EXPECT_EQ(s.learnFrom(recorded.readings, nowSeconds), 120u);
    EXPECT_TRUE(events.empty());  // learning tells nothing
    meterAnswers(true);
    s.attempt();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "judged, baseline 20");
}

// Restarted on a day's recording in which the meter was switched off for 8 h (its counter
// kept) and then moved to a room of twice the background: no rise is left under way, and the
// new level is the baseline.
TEST_F(MonitorStationTest, LearnsAGapAndAMovedBackgroundFromItsRecording) {
    const auto now = std::chrono::system_clock::now();
    std::string csv = "time,total_pulses\n";
    int counter = 1000;
    for (int m = 24 * 60; m >= 1; --m) {
        if (m <= 18 * 60 && m > 10 * 60) continue;  // off
        counter += m > 10 * 60 ? 20 : 40;
        csv += isoTime(now - std::chrono::minutes(m), 0) + "," + std::to_string(counter) + "\n";
    }
    std::istringstream in(csv);
    const Recording recorded = readRecording(in);
    auto s = station({milliseconds(0), milliseconds(100)});
    s.learnFrom(recorded.readings, std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
    meterAnswers(true);
    s.attempt();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "judged, baseline 40");
}

// The meter's clock, 100 s ahead of the PC's, is set only when the station is asked to, and
// at most once in each period; a clock within 2 s is left alone.
TEST_F(MonitorStationTest, SetsTheMetersClockOnlyWhenAskedAndAtMostOncePerPeriod) {
    struct Case {
        const char* name;
        std::optional<std::chrono::hours> every;
        int aheadSeconds;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"not asked", std::nullopt, 100, {"checked: clock off"}},
        {"asked", std::chrono::hours(1), 100, {"checked: clock off", "checked: clock set from 100"}},
        {"close enough", std::chrono::hours(1), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        channel.calls.clear();
        // Both readings within the hour, so a second setting is not yet due.
        auto s = station({milliseconds(0), milliseconds(100), milliseconds(10'100), milliseconds(20'100)});
        if (c.every) s.setClockEvery(*c.every);
        for (int i = 0; i < 2; ++i) {
            channel.reply = completeReply(sampleFieldsWithClock(std::time(nullptr) + c.aheadSeconds));
            s.attempt();
        }
        std::vector<std::string> told;
        for (const auto& e : events) {
            if (e.rfind("checked", 0) == 0) told.push_back(e);
        }
        // The offset read may be a second off as the PC's clock ticks between the two.
        for (auto& t : told) {
            if (t == "checked: clock set from 99" || t == "checked: clock set from 101") t = "checked: clock set from 100";
        }
        EXPECT_EQ(told, c.told);
        std::vector<std::string> clockFrames;
        for (const auto& call : channel.calls) {
            if (call.rfind("write ", 0) == 0 && call != "write g") clockFrames.push_back(call.substr(6));
        }
        ASSERT_EQ(clockFrames.size(), c.told.size() == 2 ? 1u : 0u);
        if (!clockFrames.empty()) {
            EXPECT_EQ(clockFrames.front().front(), 't');
            EXPECT_EQ(clockFrames.front().size(), clockFrameAt(std::time(nullptr)).size());
        }
    }
}

}  // namespace
}  // namespace kestrion
