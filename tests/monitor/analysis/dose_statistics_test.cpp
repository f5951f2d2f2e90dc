#include "monitor/analysis/dose_statistics.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'797'379'200;  // 2026-12-16T00:00:00Z

struct Row {
    std::int64_t at;  // seconds after kStart
    std::optional<double> dose;
    std::optional<double> pulses = std::nullopt;
    int offset = 0;
};

RecordedColumns columnsOf(std::initializer_list<Row> rows) {
    RecordedColumns c;
    for (const auto& row : rows) {
        Reading r;
        r.time = std::chrono::system_clock::time_point(std::chrono::seconds(kStart + row.at));
        r.utcOffsetMinutes = row.offset;
        r.values[static_cast<std::size_t>(Quantity::DoseRate)] = row.dose;
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = row.pulses;
        c.append(r);
    }
    return c;
}

RowSpan all(const RecordedColumns& c) { return {0, c.size()}; }

TEST(DoseStatistics, RowsBetweenTwoTimesBothIncluded) {
    const auto c = columnsOf({{0, 1}, {10, 1}, {10, 1}, {20, 1}});
    struct Case { std::int64_t from, to; std::size_t first, end; };
    const Case cases[] = {{0, 20, 0, 4}, {10, 10, 1, 3}, {1, 9, 1, 1}, {-50, -1, 0, 0}, {21, 99, 4, 4}, {20, 0, 3, 3}};
    for (const auto& k : cases) {
        const auto span = rowsBetween(c, kStart + k.from, kStart + k.to);
        EXPECT_EQ(span.from, k.first) << k.from << ".." << k.to;
        EXPECT_EQ(span.to, k.end) << k.from << ".." << k.to;
    }
}

// A clock set back writes rows an hour before those above them: the readings since a time are
// picked by their times, in order or not (the monitor window's dose since a reset).
TEST(DoseStatistics, ReadingsSinceATimeArePickedByTimeWhereTheClockWentBack) {
    const auto c = columnsOf({{3600, 10}, {3610, 10}, {3620, 10}, {10, 50}, {20, 50}, {3630, 10}, {3640, 10}});
    const DoseStatistics s = statisticsBetween(c, kStart + 3600, kStart + 99999);
    EXPECT_EQ(s.readings, 5u);
    EXPECT_EQ(s.max, 10);
    EXPECT_EQ(s.firstSeconds, kStart + 3600);
    const DoseStatistics ordered = statisticsBetween(columnsOf({{0, 50}, {10, 10}, {20, 10}}), kStart + 10, kStart + 20);
    EXPECT_EQ(ordered.readings, 2u);
    EXPECT_EQ(ordered.firstSeconds, kStart + 10);
}

// Readings every `seconds` from `at` for `count` intervals, at `dose`.
void every(std::vector<Row>& rows, std::int64_t& at, std::int64_t seconds, int count, double dose = 10) {
    for (int i = 0; i < count; ++i, at += seconds) rows.push_back({at, dose});
}

RecordedColumns columnsOf(const std::vector<Row>& rows) {
    RecordedColumns c;
    for (const auto& row : rows) c.append(columnsOf({row}).at(0));
    return c;
}

std::vector<std::size_t> gapRows(const RecordedColumns& c) {
    const Gaps gaps(c, all(c));
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < c.size(); ++row) {
        if (gaps.endsAt(row)) rows.push_back(row);
    }
    return rows;
}

// A gap is an interval three times longer than those around it: an outage is one, a change
// of the monitor's interval is none.
TEST(DoseStatistics, AGapIsLongAgainstTheIntervalsAroundIt) {
    std::vector<Row> change;
    std::int64_t at = 0;
    every(change, at, 10, 30);
    every(change, at, 60, 30);
    every(change, at, 1, 30);
    struct Case { const char* what; RecordedColumns columns; std::vector<std::size_t> gaps; };
    const Case cases[] = {
        {"every 10 s, then an outage", columnsOf({{0, 1}, {10, 1}, {20, 1}, {500, 1}}), {3}},
        {"daily", columnsOf({{0, 1}, {86400, 1}, {2 * 86400, 1}}), {}},
        {"the interval changes from 10 s to 60 s to 1 s", columnsOf(change), {}},
        {"two outages close together", columnsOf({{0, 1}, {10, 1}, {20, 1}, {30, 1}, {530, 1}, {540, 1}, {1040, 1},
                                                   {1050, 1}, {1060, 1}, {1070, 1}}), {4, 6}},
        {"a time repeated is no interval", columnsOf({{0, 1}, {0, 1}, {0, 1}, {7, 1}}), {}},
        {"one reading", columnsOf({{0, 1}}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(gapRows(c.columns), c.gaps) << c.what;
}

// Four days at 10 s and three at 60 s, 10 µR/h throughout: every day gets its whole dose.
TEST(DoseStatistics, AChangeOfIntervalLosesNoDose) {
    std::vector<Row> rows;
    std::int64_t at = 0;
    every(rows, at, 10, 4 * 8640);
    every(rows, at, 60, 3 * 1440 + 1);
    const auto c = columnsOf(rows);
    const auto days = periodStatistics(c, all(c), StatisticsPeriod::Day);
    ASSERT_EQ(days.size(), 8u);  // the last reading opens an eighth
    for (std::size_t day = 0; day < 7; ++day) EXPECT_NEAR(days[day].dose_uR, 240, 1e-6) << day;
    EXPECT_EQ(doseStatistics(c, all(c)).uncoveredSeconds, 0);
}

// An hour of readings each second at 10 µR/h, then 23 h of readings each minute at 20: the
// mean is the day's dose over the day, not the mean of the readings, of which most are the
// hour's (12.77).
TEST(DoseStatistics, TheMeanIsOverTime) {
    std::vector<Row> rows;
    std::int64_t at = 0;
    every(rows, at, 1, 3600, 10);
    every(rows, at, 60, 23 * 60 + 1, 20);
    const auto c = columnsOf(rows);
    const auto s = doseStatistics(c, all(c));
    EXPECT_NEAR(s.mean, s.dose_uR / 24, 0.01);
    EXPECT_NEAR(s.mean, 19.58, 0.01);
    const auto day = periodStatistics(c, all(c), StatisticsPeriod::Day);
    EXPECT_NEAR(day.front().mean, 19.58, 0.01);
}

TEST(DoseStatistics, CountsDoseGapsAndPulsesByHand) {
    struct Case {
        const char* what;
        RecordedColumns columns;
        std::size_t readings;
        double min, mean, max, dose_uR, uncovered;
        std::optional<double> pulses, uncertainty;
    };
    const Case cases[] = {
        // Trapezoids: (15 + 25 + 35) µR/h over 10 s each.
        {"steady rise", columnsOf({{0, 10}, {10, 20}, {20, 30}, {30, 40}}), 4, 10, 25, 40, 75.0 * 10 / 3600, 0,
         std::nullopt, std::nullopt},
        // Intervals 10, 10, 80, 10: the median is 10, so 80 > 30 is a gap that adds nothing.
        // The mean is over the 30 s covered, not over the five readings (14).
        {"a gap", columnsOf({{0, 10}, {10, 10}, {20, 10}, {100, 20}, {110, 20}}), 5, 10, 400.0 / 30, 20,
         (10.0 * 10 + 10 * 10 + 20 * 10) / 3600, 80, std::nullopt, std::nullopt},
        // A reading without a dose rate is passed over; the counter falls back once: 80 + 20.
        {"counter reset", columnsOf({{0, 5, 100}, {10, std::nullopt, 150}, {20, 5, 180}, {30, 5, 5}, {40, 5, 25}}), 4, 5,
         5, 5, 5.0 * 40 / 3600, 0, 100, 10},
        // Read as 0 once, then back: the 60 pulses from 100 to 160, not 160 more.
        {"counter glitch", columnsOf({{0, 5, 100}, {10, 5, 120}, {20, 5, 0}, {30, 5, 160}}), 4, 5, 5, 5, 5.0 * 30 / 3600, 0,
         60, 100 / std::sqrt(60)},
        {"cells that are no count", columnsOf({{0, 5, 100}, {10, 5, -5}, {20, 5, 1234567.5}, {30, 5, 200}}), 4, 5, 5, 5,
         5.0 * 30 / 3600, 0, 100, 10},
        {"one reading", columnsOf({{0, 7, 100}}), 1, 7, 7, 7, 0, 0, std::nullopt, std::nullopt},
        {"counter still", columnsOf({{0, 7, 100}, {10, 7, 100}}), 2, 7, 7, 7, 7.0 * 10 / 3600, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto s = doseStatistics(c.columns, all(c.columns));
        EXPECT_EQ(s.readings, c.readings) << c.what;
        EXPECT_DOUBLE_EQ(s.min, c.min) << c.what;
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.what;
        EXPECT_DOUBLE_EQ(s.max, c.max) << c.what;
        EXPECT_NEAR(s.dose_uR, c.dose_uR, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(s.uncoveredSeconds, c.uncovered) << c.what;
        EXPECT_EQ(s.pulses, c.pulses) << c.what;
        EXPECT_EQ(s.meanUncertaintyPercent, c.uncertainty) << c.what;
    }
    const auto none = doseStatistics(columnsOf({{0, std::nullopt}}), {0, 1});
    EXPECT_EQ(none.readings, 0u);
}

TEST(DoseStatistics, MovingAveragesByTimeNotBridgingGaps) {
    // Every 20 s: the last minute at 80 s holds the readings of 40, 60 and 80 s.
    const auto even = columnsOf({{0, 1}, {20, 2}, {40, 3}, {60, 4}, {80, 5}});
    const auto series = movingAverage(even, all(even), 60, Gaps(even, all(even)));
    const float expected[] = {1, 1.5, 2, 3, 4};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(series[i], expected[i]) << i;
    EXPECT_EQ(doseStatistics(even, all(even)).movingAverages[0], 4);
    EXPECT_EQ(doseStatistics(even, all(even)).movingAverages[2], 3);  // the hour holds them all

    // Intervals 20, 20, 160, 20: after the gap the hour starts afresh.
    const auto gapped = columnsOf({{0, 100}, {20, 100}, {40, 100}, {200, 2}, {220, 4}});
    EXPECT_EQ(gapRows(gapped), std::vector<std::size_t>{3});
    EXPECT_EQ(doseStatistics(gapped, all(gapped)).movingAverages[2], 3);
    EXPECT_EQ(movingAverage(gapped, all(gapped), 3600, Gaps(gapped, all(gapped))).back(), 3);
    // A span that starts later leaves the earlier readings out.
    EXPECT_EQ(doseStatistics(even, {3, 5}).movingAverages[2], 4.5);
}

TEST(DoseStatistics, PeriodsInLocalTime) {
    // With the offset +01:00, 23:59:50 UTC is 00:59:50 local and 00:00:10 UTC is 01:00:10.
    const auto c = columnsOf({{-10, 10, std::nullopt, 60}, {10, 20, std::nullopt, 60}, {30, 30, std::nullopt, 60}});
    const auto hours = periodStatistics(c, all(c), StatisticsPeriod::Hour);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].startSeconds, kStart - 3600);
    EXPECT_EQ(hours[0].utcOffsetMinutes, 60);
    EXPECT_EQ(hours[0].readings, 1u);
    EXPECT_DOUBLE_EQ(hours[0].dose_uR, 15.0 * 20 / 3600);  // the interval begun in it
    EXPECT_EQ(hours[1].startSeconds, kStart);
    EXPECT_EQ(hours[1].readings, 2u);
    EXPECT_DOUBLE_EQ(hours[1].mean, 25);
    EXPECT_DOUBLE_EQ(hours[1].dose_uR, 25.0 * 20 / 3600);
    const auto days = periodStatistics(c, all(c), StatisticsPeriod::Day);
    ASSERT_EQ(days.size(), 1u);  // all of it is 2026-12-16 local
    EXPECT_EQ(days[0].startSeconds, kStart - 3600);
    EXPECT_DOUBLE_EQ(days[0].min, 10);
    EXPECT_DOUBLE_EQ(days[0].max, 30);
    EXPECT_DOUBLE_EQ(days[0].dose_uR, doseStatistics(c, all(c)).dose_uR);
}

// Europe/Berlin on 2026-10-25: +02:00 until 01:00 UTC, then +01:00, so the day has 25 hours.
// It is one day, while its repeated hour is two hours.
TEST(DoseStatistics, TheDayTheClocksGoBackIsOneDay) {
    constexpr std::int64_t kChange = 1'792'890'000 - kStart;  // 2026-10-25T01:00:00Z, before kStart
    std::vector<Row> rows;
    for (std::int64_t at = kChange - 3 * 3600; at <= kChange + 22 * 3600; at += 60) {
        rows.push_back({at, 10, std::nullopt, at < kChange ? 120 : 60});
    }
    const auto c = columnsOf(rows);
    const auto days = periodStatistics(c, all(c), StatisticsPeriod::Day);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].startSeconds, kStart + kChange - 3 * 3600);  // 2026-10-25T00:00:00+02:00
    EXPECT_EQ(days[0].utcOffsetMinutes, 120);
    EXPECT_EQ(days[0].readings, 25u * 60);
    EXPECT_EQ(days[1].readings, 1u);  // 2026-10-26T00:00:00+01:00
    const auto hours = periodStatistics(c, all(c), StatisticsPeriod::Hour);
    EXPECT_EQ(hours.size(), 26u);
    EXPECT_EQ(hours[2].startSeconds + 3600, hours[3].startSeconds);  // 02:00+02:00, then 02:00+01:00
}

}  // namespace
}  // namespace kestrion
