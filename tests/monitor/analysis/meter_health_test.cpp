#include "monitor/analysis/meter_health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrion {
namespace {

using News = HealthState::News;

struct Step {
    int minute;
    std::optional<double> total;   // the meter's total-pulse counter
    std::optional<double> offset;  // its clock minus the PC's, s
    std::string told;              // "" for nothing, else the news and the problem with its start;
                                   // kMissed for an attempt without a reading
};
constexpr const char* kMissed = "(missed)";

std::string toldOf(const HealthState& s) {
    switch (s.news) {
    case News::None: return "";
    case News::ProblemBegan: return std::string("began ") + problemName(s.problem) + " at " + std::to_string(s.problemSince / 60);
    case News::ProblemEnded: return "ended";
    case News::ClockOff: return "clock off";
    case News::ClockBack: return "clock back";
    case News::ClockSet: return "clock set";
    }
    return "?";
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class MeterHealthTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeterHealthTest, TellsEachChangeOnce) {
    MeterHealth health;  // silent after 30 min, the clock told beyond 30 s
    for (const Step& step : GetParam().steps) {
        if (step.told == kMissed) {
            health.missed();
            continue;
        }
        Reading r;
        r.time = std::chrono::system_clock::time_point(std::chrono::minutes(step.minute));
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = step.total;
        r.clockOffsetSeconds = step.offset;
        EXPECT_EQ(toldOf(health.feed(r)), step.told) << "minute " << step.minute;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeterHealthTest,
    ::testing::Values(
        Case{"counting", {{0, 100, 0, ""}, {10, 300, 1, ""}, {40, 900, -2, ""}}},
        // The tube is silent from the last reading that counted, told once, and ends with a pulse.
        Case{"silent",
             {{0, 90, {}, ""}, {5, 100, {}, ""}, {34, 100, {}, ""}, {35, 100, {}, "began no_pulses at 5"},
              {50, 100, {}, ""}, {51, 101, {}, "ended"}, {70, 102, {}, ""}}},
        Case{"counter back", {{0, 100, {}, ""}, {1, 50, {}, "began counter_went_back at 1"}, {2, 50, {}, ""}, {3, 70, {}, "ended"}}},
        // A meter switched off and on during an outage counts from the start: no fault. A
        // silence goes on across an outage until a pulse ends it.
        Case{"outage", {{0, 100, {}, ""}, {1, 0, {}, kMissed}, {2, 50, {}, ""}, {40, 50, {}, "began no_pulses at 2"},
                        {41, 0, {}, kMissed}, {42, 50, {}, ""}, {43, 51, {}, "ended"}}},
        // A reply without the counter judges nothing, and the silence counts from the next one.
        Case{"no counter", {{0, 100, {}, ""}, {20, {}, {}, ""}, {45, 100, {}, ""}, {74, 100, {}, ""}, {75, 100, {}, "began no_pulses at 45"}}},
        Case{"clock",
             {{0, 1, 10, ""}, {1, 2, 31, "clock off"}, {2, 3, 60, ""}, {3, 4, -30, "clock back"}, {4, 5, -31, "clock off"},
              {5, 6, {}, ""}, {6, 7, -40, ""}}},
        // Beside a problem, the clock's news waits for the next reading rather than be lost.
        Case{"clock beside a problem", {{0, 100, 0, ""}, {1, 50, 45, "began counter_went_back at 1"}, {2, 60, 45, "ended"}, {3, 70, 45, "clock off"}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace kestrion
