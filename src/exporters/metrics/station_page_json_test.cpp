#include "exporters/metrics/station_page_json.h"

#include <gtest/gtest.h>

#include "monitor/analysis/dose_statistics.h"

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'790'000'000;

Reading at(std::int64_t seconds, std::optional<double> dose) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), 60, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

// What the page shows now: the reading, a rise under way, a problem, the day's figures and
// each output's state with its line as text.
TEST(StationPageJson, NowHoldsTheReadingTheStatesAndTheDay) {
    StationHistory history;
    for (int i = 0; i <= 60; ++i) history.taken(at(kStart + 60 * i, i < 30 ? 10 : 20));
    MonitorState state;
    state.lastGood = at(kStart + 3600, 20);
    state.up = true;
    state.rises.rising = true;
    state.rises.baselinePerMinute = 12;
    state.rises.rise = Rise{kStart + 1800, kStart + 2000, {}, {}, 12, 24, 9.5};
    state.health.problem = MeterProblem::NoPulses;
    const std::vector<OutputStateRow> outputs = {{"MQTT", OutputNews::State::Failing, "mqtt: no link to <b>broker</b>", {}},
                                                 {"/metrics", OutputNews::State::Working, "", kStart + 3590}};
    const auto now = nowJson(state, history, outputs, kStart + 3600, 600);
    EXPECT_EQ(now["reading"]["dose_rate_uR_h"], 20);
    EXPECT_EQ(now["interval_s"], 600);  // how often the page asks again
    EXPECT_EQ(now["rise"]["began"], "2026-09-21T15:43:20+01:00");
    EXPECT_EQ(now["problem"], "no_pulses");
    EXPECT_EQ(now["day"]["readings"], 61);
    EXPECT_EQ(now["day"]["min_uR_h"], 10);
    EXPECT_EQ(now["day"]["max_uR_h"], 20);
    EXPECT_EQ(now["outputs"][0]["state"], "failing");
    EXPECT_EQ(now["outputs"][0]["line"], "mqtt: no link to <b>broker</b>");  // the page shows it as text
    EXPECT_EQ(now["outputs"][1]["last_success"], "2026-09-21T16:13:10+01:00");
}

// The chart's points: a missed reading breaks the line, and a day of second readings is
// reduced to what the page asked for.
TEST(StationPageJson, HistoryBreaksAtAGapAndIsReduced) {
    StationHistory history;  // a day of readings every 10 min, the 71st missed
    for (int i = 0; i <= 144; ++i) history.taken(at(kStart + 600 * i, i == 70 ? std::nullopt : std::optional(12.0)));
    const auto h = historyJson(history, 24, 600);
    EXPECT_EQ(h["to"], kStart + 86400);
    EXPECT_EQ(h["points"].size(), 144u);
    EXPECT_EQ(h["breaks"], nlohmann::json::array({70}));

    // Learned from a recording, an outage leaves no missed reading: its gap breaks it still.
    StationHistory learned;
    for (int i = 0; i <= 144; ++i) {
        if (i < 60 || i >= 72) learned.taken(at(kStart + 600 * i, 12.0));
    }
    EXPECT_EQ(historyJson(learned, 24, 600)["breaks"], nlohmann::json::array({60}));

    StationHistory busy;
    for (int i = 0; i < 86400; ++i) busy.taken(at(kStart + i, 10 + i % 5));
    EXPECT_LE(historyJson(busy, 24, 600)["points"].size(), 600u);
}

// The page's spans: the last hour, day and week of a station that has run for longer, each
// from its own start; a longer one is cut to the week kept.
TEST(StationPageJson, HistoryServesTheHourTheDayAndTheWeek) {
    StationHistory history;  // eight days, a reading every 10 min
    for (int i = 0; i <= 8 * 144; ++i) history.taken(at(kStart + 600 * i, 12.0));
    const std::int64_t to = kStart + 8 * 86400;
    const struct {
        int hours;
        int shown;
        std::int64_t from;
    } cases[] = {{1, 1, to - 3600}, {24, 24, to - 86400}, {168, 168, to - 7 * 86400}, {1000, 168, to - 7 * 86400}, {0, 1, to - 3600}};
    for (const auto& c : cases) {
        const auto h = historyJson(history, c.hours, 600);
        EXPECT_EQ(h["hours"], c.shown) << c.hours;
        EXPECT_EQ(h["from"], c.from) << c.hours;
        EXPECT_EQ(h["to"], to) << c.hours;
        EXPECT_EQ(h["points"].front()[0], c.from) << c.hours;
    }

    // Learned from a recording of eight days, the week is kept.
    RecordedColumns recorded(kStatisticsQuantities);
    for (int i = 0; i <= 8 * 144; ++i) recorded.append(at(kStart + 600 * i, 12.0));
    StationHistory learned;
    learned.learnFrom(recorded, to);
    EXPECT_EQ(historyJson(learned, 168, 600)["from"], to - 7 * 86400);
}

}  // namespace
}  // namespace kestrion
