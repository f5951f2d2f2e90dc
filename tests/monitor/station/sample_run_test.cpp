#include "monitor/station/sample_run.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'790'000'000;

Reading at(std::int64_t seconds, double totalPulses, double dose = 20) {
    Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), 60, {}};
    r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = totalPulses;
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

// Ten minutes of background at 20 a minute, what the meter counts while the sample is being
// put in place left out, then ten minutes of the sample at 60 a minute: each span holds its
// own pulses and time, and the sample is found.
TEST(SampleRun, CountsEachPhaseForItsTimeAndJudges) {
    SampleRun run(600, 600);
    double counter = 5000;
    std::int64_t t = kStart;
    for (int i = 0; i <= 60; ++i, t += 10, counter += i % 3 == 0 ? 4 : 3) {  // 20 a minute
        EXPECT_EQ(run.phase(), SampleRun::Phase::Background) << i;
        run.taken(at(t, counter));
    }
    EXPECT_EQ(run.phase(), SampleRun::Phase::Placing);
    EXPECT_NEAR(run.background().pulses, 200, 1e-9);
    EXPECT_EQ(run.background().seconds, 600);
    EXPECT_FALSE(run.judged());
    for (int i = 0; i < 12; ++i, t += 10, counter += 500) run.taken(at(t, counter));  // the sample carried past it
    run.placed();
    for (int i = 0; i <= 30; ++i, t += 10, counter += 10) run.taken(at(t, counter));
    EXPECT_EQ(run.phase(), SampleRun::Phase::Sample);
    EXPECT_NEAR(run.progress(), 0.5, 1e-9);
    for (int i = 0; i < 30; ++i, t += 10, counter += 10) run.taken(at(t, counter));
    EXPECT_EQ(run.phase(), SampleRun::Phase::Done);
    EXPECT_NEAR(run.sample().pulses, 600, 1e-9);
    EXPECT_EQ(run.sample().seconds, 600);
    ASSERT_TRUE(run.judged());
    const SampleVerdict v = run.verdict();
    EXPECT_TRUE(v.detected);
    EXPECT_NEAR(v.net * 60, 40, 1e-9);
}

// An outage in the background (a meter switched off with its counter kept) counts neither
// pulses nor time: the phase takes as much counting as it would without it.
TEST(SampleRun, AnOutageIsNoCountingTime) {
    SampleRun run(300, 300);
    double counter = 0;
    std::int64_t t = kStart;
    for (int i = 0; i <= 15; ++i, t += 10, counter += 3) run.taken(at(t, counter));
    t += 7200;  // two hours away, a few pulses kept by the counter
    counter += 2;
    for (int i = 0; i < 15; ++i, t += 10, counter += 3) run.taken(at(t, counter));
    EXPECT_EQ(run.phase(), SampleRun::Phase::Background);
    EXPECT_EQ(run.background().seconds, 290);
    EXPECT_NEAR(run.background().pulses, 87, 1e-9);
    run.taken(at(t, counter));
    EXPECT_EQ(run.phase(), SampleRun::Phase::Placing);
}

}  // namespace
}  // namespace kestrion
