#include "exporters/alerts/alerts.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using namespace std::chrono_literals;
using Clock = Alerts::Clock;

Reading dose(double uR_h) {
    Reading r;
    r.time = std::chrono::system_clock::from_time_t(1797426000);
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = uR_h;
    return r;
}

std::string titles(const std::vector<Alert>& alerts) {
    std::string out;
    for (const auto& a : alerts) out += (out.empty() ? "" : " | ") + a.title;
    return out;
}

TEST(Alerts, OncePerRiseArmedAgainBelowNinetyPercent) {
    const auto start = Clock::time_point{};
    Alerts alerts("ttyUSB0", 100, 10min, start);
    struct Step { double dose; const char* title; };
    const Step steps[] = {{20, ""}, {100, "Kestrion: dose rate 100 uR/h"}, {250, ""}, {95, ""}, {120, ""},
                          {89.9, ""}, {101.5, "Kestrion: dose rate 101.5 uR/h"}};
    for (const auto& s : steps) EXPECT_EQ(titles(alerts.taken(dose(s.dose), start)), s.title) << s.dose;

    Alerts again("ttyUSB0", 50, 10min, start);
    const auto alert = again.taken(dose(60), start);
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_EQ(alert[0].message, "ttyUSB0: 60 \u00b5R/h (0.6 \u00b5Sv/h) at " + isoTime(dose(60).time, 0) +
                                    ", at or above the alert level of 50 \u00b5R/h.");
    Alerts noLevel("ttyUSB0", std::nullopt, 10min, start);
    EXPECT_TRUE(noLevel.taken(dose(1e6), start).empty());
}

TEST(Alerts, AwayOnceAfterTheSilenceAndBackOnce) {
    const auto start = Clock::time_point{};
    Alerts alerts("ttyUSB0", 100, 10min, start);
    EXPECT_TRUE(alerts.taken(dose(27), start + 1min).empty());
    EXPECT_TRUE(alerts.missed("no reply", start + 10min).empty());  // 9 min of silence
    const auto away = alerts.missed("no reply", start + 11min);
    ASSERT_EQ(titles(away), "Kestrion: the meter does not answer");
    EXPECT_EQ(away[0].message, "ttyUSB0 has not answered for 10 min (no reply). Last: 27 \u00b5R/h at " +
                                   isoTime(dose(27).time, 0) + ".");
    EXPECT_TRUE(alerts.missed("no reply", start + 30min).empty());
    // Back at a high rate: both are told, the return first.
    EXPECT_EQ(titles(alerts.taken(dose(150), start + 31min)),
              "Kestrion: the meter answers again | Kestrion: dose rate 150 uR/h");
    EXPECT_TRUE(alerts.taken(dose(150), start + 32min).empty());

    Alerts neverAnswered("ttyUSB0", std::nullopt, 30s, start);
    const auto silent = neverAnswered.missed("no such device", start + 45s);
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent[0].message, "ttyUSB0 has not answered for 45 s (no such device). No reading since the monitor started.");
}

// A rise of the count rate is told when it begins and when it ends, with its baseline, level
// and where it began; a reading that changes nothing tells nothing.
TEST(Alerts, ARiseOfTheCountRateBeginsAndEndsOnce) {
    Alerts alerts("ttyUSB0", std::nullopt, 10min, Clock::time_point{});
    alerts.taken(dose(20), Clock::time_point{});  // its offset, 0, words the times
    Rise rise{1797426000, 1797426600, std::nullopt, std::nullopt, 20, 31, 4.24};
    RiseState state{RiseDetector::News::None, true, 20, rise};
    EXPECT_TRUE(alerts.riseJudged(state).empty());
    state.news = RiseDetector::News::Began;
    const auto began = alerts.riseJudged(state);
    ASSERT_EQ(titles(began), "Kestrion: the count rate has risen");
    EXPECT_EQ(began[0].message, "ttyUSB0: the count rate rose to 31 CPM from its baseline of 20 CPM (+55 %, 4.2 sigma "
                                "beyond chance), from about 2026-12-16T13:00:00+00:00.");
    state.rise->climate = {.pressureBefore = -3.2, .pressureDuring = std::nullopt, .temperatureBefore = 0.4,
                           .temperatureDuring = -0.1};
    EXPECT_EQ(alerts.riseJudged(state)[0].message.substr(began[0].message.size()),
              " The meter's sensors: pressure -3.2 mmHg in the 3 h before; temperature +0.4 °C in the 3 h before, "
              "-0.1 °C during.");
    state.rise->climate = {};
    state.news = RiseDetector::News::Ended;
    state.rising = false;
    state.rise->ended = 1797429600;
    const auto ended = alerts.riseJudged(state);
    ASSERT_EQ(titles(ended), "Kestrion: the count rate is back");
    EXPECT_EQ(ended[0].message, "ttyUSB0: the count rate is back near its baseline of 20 CPM from about "
                                "2026-12-16T14:00:00+00:00, after a rise to 31 CPM from 2026-12-16T13:00:00+00:00.");

    // Ended by the meter going away, the rise is not said to be back.
    state.rise->away = true;
    const auto away = alerts.riseJudged(state);
    ASSERT_EQ(titles(away), "Kestrion: a rise ended unknown");
    // One that lasted is the background moved.
    state.news = RiseDetector::News::Moved;
    const auto moved = alerts.riseJudged(state);
    ASSERT_EQ(titles(moved), "Kestrion: the background has moved");
    EXPECT_EQ(moved[0].message, "ttyUSB0: the background has moved from 20 CPM to 31 CPM since about "
                                "2026-12-16T13:00:00+00:00; this is its baseline now, and rises are told above it.");
    EXPECT_EQ(away[0].message, "ttyUSB0: the meter went away from about 2026-12-16T14:00:00+00:00 during a rise of the "
                               "count rate to 31 CPM from 2026-12-16T13:00:00+00:00; whether it came back is not known.");
}

}  // namespace
}  // namespace kestrion
