#include "monitor/analysis/sample_measurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrion {
namespace {

// Figures by hand, a minute each: r0 = n0/t0, rg = ng/tg, u = √(rg/tg + r0/t0),
// r* = k·√(r0(1/tg + 1/t0)), r# from r# = r* + k(1-β)·√((r# + r0)/tg + r0/t0) (2r* + k²/tg
// for α = β); k(0.95) = 1.644854, k(0.8) = 0.841621.
TEST(SampleMeasurement, JudgesCountsAsTheStandardDoes) {
    const struct {
        const char* what;
        double n0, t0, ng, tg, alpha, beta;
        double r0, rg, net, u, threshold, limit;  // a minute
        bool detected;
    } cases[] = {
        {"a quarter above 20 a minute, an hour each", 1200, 3600, 1500, 3600, 0.05, 0.05, 20, 25, 5, 0.866, 1.343, 2.7311, true},
        {"just below the threshold", 1200, 3600, 1278, 3600, 0.05, 0.05, 20, 21.3, 1.3, 0.8297, 1.343, 2.7311, false},
        {"just above it", 1200, 3600, 1281, 3600, 0.05, 0.05, 20, 21.35, 1.35, 0.8302, 1.343, 2.7311, true},
        {"nothing counted", 0, 600, 0, 600, 0.05, 0.05, 0, 0, 0, 0, 0, 0.2706, false},
        {"a high background, a minute each", 500, 60, 520, 60, 0.05, 0.05, 500, 520, 20, 31.9374, 52.0148, 106.7352, false},
        {"β of 20 %", 1200, 3600, 1500, 3600, 0.05, 0.2, 20, 25, 5, 0.866, 1.343, 2.0476, true},
        {"a low background, the sample counted half as long", 30, 600, 45, 300, 0.05, 0.05, 3, 9, 6, 1.4491, 1.5604, 3.662, true},
    };
    for (const auto& c : cases) {
        const SampleVerdict v = judgeSample({c.n0, c.t0, 0}, {c.ng, c.tg, 0}, c.alpha, c.beta);
        const auto near = [&](double got, double want, const char* name) {
            EXPECT_NEAR(got * 60, want, std::max(1e-3, std::abs(want) * 1e-4)) << c.what << ": " << name;
        };
        near(v.background, c.r0, "r0");
        near(v.gross, c.rg, "rg");
        near(v.net, c.net, "net");
        near(v.uncertainty, c.u, "u");
        near(v.decisionThreshold, c.threshold, "r*");
        near(v.detectionLimit, c.limit, "r#");
        EXPECT_EQ(v.detected, c.detected) << c.what;
    }
    EXPECT_NEAR(normalQuantile(0.95), 1.6448536, 1e-7);
    EXPECT_NEAR(normalQuantile(0.975), 1.9599640, 1e-7);
    EXPECT_NEAR(normalQuantile(0.001), -3.0902323, 1e-7);
}

// How long to count to see 20 % above 20 a minute: 1703.5 s each, or 1150.9 s of sample after
// an hour of background; after a minute's background no sample time will do.
TEST(SampleMeasurement, PlansTheCountingTime) {
    const double r0 = 20.0 / 60;
    EXPECT_NEAR(equalSecondsToDetect(r0, 0.2, 0.05, 0.05), 1703.53, 0.05);
    ASSERT_TRUE(sampleSecondsToDetect(r0, 3600, 0.2, 0.05, 0.05));
    EXPECT_NEAR(*sampleSecondsToDetect(r0, 3600, 0.2, 0.05, 0.05), 1150.88, 0.05);
    EXPECT_FALSE(sampleSecondsToDetect(r0, 60, 0.2, 0.05, 0.05));
}

// Counted from a recording: the counter's steps in the span, a glitch passed over, and a
// meter switched off (a gap) counting no time.
TEST(SampleMeasurement, CountsASpanOfARecording) {
    RecordedColumns c;
    double counter = 1000;
    const auto add = [&](std::int64_t seconds, double total) {
        Reading r;
        r.time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
        r.values[static_cast<std::size_t>(Quantity::DoseRate)] = 14;
        r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = total;
        c.append(r);
    };
    for (int m = 0; m <= 60; ++m) add(m * 60, counter += m ? 20 : 0);   // an hour at 20 a minute
    add(61 * 60, 0);                                                    // read as 0 once
    for (int m = 62; m <= 70; ++m) add(m * 60, counter += m == 62 ? 40 : 20);
    for (int m = 190; m <= 200; ++m) add(m * 60, counter += m == 190 ? 5 : 20);  // two hours off
    const CountedSpan first = countBetween(c, 0, 3600);
    EXPECT_EQ(first.pulses, 1200);
    EXPECT_EQ(first.seconds, 3600);
    const CountedSpan all = countBetween(c, 0, 200 * 60);
    EXPECT_EQ(all.pulses, 1200 + 9 * 20 + 20 + 10 * 20);  // the gap's 5 pulses and 2 h are out
    EXPECT_EQ(all.seconds, 70 * 60 + 10 * 60);
    const SampleVerdict v = judgeSample(first, all, 0.05, 0.05);
    ASSERT_TRUE(v.microRPerRate);
    EXPECT_NEAR(*v.microRPerRate * (20.0 / 60), 14, 0.3);  // 14 µR/h at 20 a minute
}

}  // namespace
}  // namespace kestrion
