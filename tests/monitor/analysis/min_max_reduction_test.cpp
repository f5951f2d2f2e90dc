#include "monitor/analysis/min_max_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrion {
namespace {

RecordedColumns doses(const std::vector<std::optional<double>>& values, std::int64_t step = 1) {
    RecordedColumns c;
    for (std::size_t i = 0; i < values.size(); ++i) {
        Reading r;
        r.time = std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<std::int64_t>(i) * step));
        r.values[static_cast<std::size_t>(Quantity::DoseRate)] = values[i];
        c.append(r);
    }
    return c;
}

std::vector<std::vector<double>> valuesOf(const std::vector<std::vector<PlotPoint>>& stretches) {
    std::vector<std::vector<double>> out;
    for (const auto& s : stretches) {
        out.emplace_back();
        for (const auto& p : s) out.back().push_back(p.value);
    }
    return out;
}

TEST(MinMaxReduction, KeepsExtremesInTimeOrderAndBreaksAtMisses) {
    using V = std::vector<std::vector<double>>;
    struct Case { const char* what; std::vector<std::optional<double>> values; int slices; V expected; };
    const Case cases[] = {
        {"fewer readings than slices: all of them", {1, 2, 3}, 10, {{1, 2, 3}}},
        {"one slice: first, low, high, last", {5, 9, 1, 7, 6}, 1, {{5, 9, 1, 6}}},
        {"the low before the high", {5, 1, 9, 6}, 1, {{5, 1, 9, 6}}},
        {"two slices", {1, 8, 2, 3, 0, 4}, 2, {{1, 8, 2, 3, 0, 4}}},
        {"a miss breaks the line", {1, 2, std::nullopt, 3, 4}, 10, {{1, 2}, {3, 4}}},
        {"misses only", {std::nullopt, std::nullopt}, 10, {}},
        {"a miss inside a slice", {1, std::nullopt, 2}, 1, {{1}, {2}}},
    };
    for (const auto& c : cases) {
        const auto columns = doses(c.values);
        const auto last = static_cast<std::int64_t>(c.values.size()) - 1;
        EXPECT_EQ(valuesOf(minMaxReduction(columns, Quantity::DoseRate, 0, last, c.slices)), c.expected) << c.what;
        // A line computed from the readings is reduced alike.
        std::vector<float> derived;
        for (const auto& v : c.values) derived.push_back(v ? static_cast<float>(*v) : NAN);
        EXPECT_EQ(valuesOf(minMaxReduction(columns, derived, 0, last, c.slices)), c.expected) << c.what;
    }
}

// A recording opened later has no missed readings where the meter was away: its outage is a
// gap in the times, and breaks the line as a miss does; a change of interval does not.
TEST(MinMaxReduction, AGapInTheTimesBreaksTheLine) {
    RecordedColumns c;
    const auto add = [&c](std::int64_t seconds, double dose) {
        Reading r;
        r.time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
        r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
        c.append(r);
    };
    for (int i = 0; i < 20; ++i) add(i * 10, 10);             // 10 s apart
    for (int i = 0; i < 20; ++i) add(7390 + i * 10, 30);      // two hours later
    for (int i = 1; i <= 20; ++i) add(7580 + i * 60, 20);     // then a minute apart
    const auto stretches = minMaxReduction(c, Quantity::DoseRate, 0, 8780, 1000);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].back().value, 10);
    EXPECT_EQ(stretches[1].front().value, 30);
    EXPECT_EQ(stretches[1].back().value, 20);
}

TEST(MinMaxReduction, ASpikeOfOneReadingInAYearStays) {
    std::vector<std::optional<double>> year(365 * 8640, 20.0);  // every ten seconds
    year[1'234'567] = 5000;
    const auto columns = doses(year, 10);
    const auto stretches = minMaxReduction(columns, Quantity::DoseRate, 0, columns.seconds(columns.size() - 1), 800);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_LE(stretches[0].size(), 800u * 4);
    const auto high = std::max_element(stretches[0].begin(), stretches[0].end(),
                                       [](const PlotPoint& a, const PlotPoint& b) { return a.value < b.value; });
    EXPECT_EQ(high->value, 5000);
    EXPECT_EQ(high->seconds, 12'345'670);
    // Only what is in view is drawn.
    const auto part = minMaxReduction(columns, Quantity::DoseRate, 100, 190, 800);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0].front().seconds, 100);
    EXPECT_EQ(part[0].size(), 10u);
}

}  // namespace
}  // namespace kestrion
