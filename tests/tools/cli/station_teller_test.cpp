// What the monitor tells a journal: outages once each, and one line of figures an hour.
#include "cli/station_teller.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrion::cli {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
// A fixed moment on the teller's clock. The tests pass each later time in themselves, so hours go
// by without waiting.
const StationTeller::Clock::time_point kStart{hours(1000)};

// Every reading carries the same timestamp, so the hour it counts towards follows from the order
// of calls, not from its own time.
Reading withDose(double dose) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)), 0, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

// The callback writes to lines, which is declared first so that it exists before the teller is
// built.
struct Told : ::testing::Test {
    std::vector<std::string> lines;
    StationTeller teller{"/dev/ttyUSB0", [this](const std::string& line) { lines.push_back(line); }, kStart};
};

TEST_F(Told, EachHourItsOwnFiguresAndNothingBefore) {
    teller.taken(withDose(10));
    teller.taken(withDose(20));
    teller.tellHourIfDue(kStart + minutes(59));
    EXPECT_TRUE(lines.empty());
    teller.tellHourIfDue(kStart + hours(1));
    teller.tellHourIfDue(kStart + hours(1) + minutes(1));  // once an hour, not at every reading after it
    // The outage is told at once, ahead of the hourly line, and the next reading taken tells that
    // it is over.
    teller.missed({.kind = ReadingFailure::Kind::NoAnswer, .device = "/dev/ttyUSB0"});
    teller.taken(withDose(30));
    teller.tellHourIfDue(kStart + hours(2));
    // The second hour starts empty: its min is 30, not the 10 of the first hour.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "the past hour: last 20 \u00b5R/h, min 10, mean 15, max 20; 2 taken, 0 missed",
                         "/dev/ttyUSB0: no reading: no answer from the meter; is it switched on?; going on, readings resume by themselves",
                         "/dev/ttyUSB0: readings are back after 1 missed",
                         "the past hour: last 30 \u00b5R/h, min 30, mean 30, max 30; 1 taken, 1 missed",
                     }));
    EXPECT_EQ(teller.figures().takenCount(), 3u);  // the run's own figures go on across hours
}

TEST_F(Told, HoursPassedBetweenTwoCallsMakeOneLineAndKeepTheHourlyBeat) {
    teller.taken(withDose(10));
    // The next line is due at 4:00, counted from kStart, not at 4:30, an hour after this late
    // call.
    teller.tellHourIfDue(kStart + hours(3) + minutes(30));
    teller.tellHourIfDue(kStart + hours(3) + minutes(59));
    EXPECT_EQ(lines.size(), 1u);
    teller.tellHourIfDue(kStart + hours(4));
    EXPECT_EQ(lines.size(), 2u);
    // An hour without readings is still told, with dashes for figures.
    EXPECT_EQ(lines.back(), "the past hour: last - \u00b5R/h, min -, mean -, max -; 0 taken, 0 missed");
}

}  // namespace
}  // namespace kestrion::cli
