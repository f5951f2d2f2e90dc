// Rises told by the counts between readings: none of a steady year, a step told soon and
// where it began, the rate back told, and a counter that is reset or jumps no rise at all.
#include "monitor/analysis/rise_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace kestrion {
namespace {

constexpr std::int64_t kStart = 1'800'000'000;

// One-minute readings of a tube counting `perMinute(minute)` on average, fed as the meter's
// counter; what the detector tells, with the minute it told it.
struct Told {
    RiseDetector::News news;
    std::int64_t minute;
};
template <typename Rate>
std::vector<Told> feedMinutes(RiseDetector& detector, std::int64_t minutes, Rate perMinute, unsigned seed = 7) {
    std::mt19937 random(seed);
    double counter = 1000;
    std::vector<Told> told;
    for (std::int64_t m = 0; m < minutes; ++m) {
        counter += std::poisson_distribution<int>(perMinute(m))(random);
        if (const auto news = detector.feed(kStart + m * 60, counter); news != RiseDetector::News::None) {
            told.push_back({news, m});
        }
    }
    return told;
}

TEST(RiseDetector, ASteadyYearWithADailySwingTellsAtMostOneRise) {
    RiseDetector detector;
    const auto told = feedMinutes(detector, 365 * 1440, [](std::int64_t m) {
        return 20 * (1 + 0.05 * std::sin(2 * std::numbers::pi * static_cast<double>(m) / 1440));
    });
    EXPECT_LE(told.size(), 2u);  // a rise and its end
}

// Indoors radon swings ±30 % a day: once three whole days (of UTC, so within four) show the
// cycle, the baseline follows it (high at the peak, low in the trough) and a month tells no
// rise; a flat baseline told one at nearly every peak.
TEST(RiseDetector, ADailySwingIsLearnedNotTold) {
    RiseDetector detector;
    const auto swing = [](std::int64_t m) { return 20 * (1 + 0.3 * std::sin(2 * std::numbers::pi * static_cast<double>(m) / 1440)); };
    std::vector<Told> told = feedMinutes(detector, 33 * 1440, swing);
    std::erase_if(told, [](const Told& t) { return t.minute < 4 * 1440; });
    EXPECT_TRUE(told.empty()) << told.size() << " rises, the first at minute " << told.front().minute;
    RiseDetector peak, trough;
    feedMinutes(peak, 5 * 1440 + 360, swing);    // to the day's peak, 06:00 of the swing
    feedMinutes(trough, 5 * 1440 + 1080, swing);  // and its trough, 18:00
    ASSERT_TRUE(peak.baselinePerMinute() && trough.baselinePerMinute());
    EXPECT_NEAR(*peak.baselinePerMinute(), 26, 1.5);
    EXPECT_NEAR(*trough.baselinePerMinute(), 14, 1.5);
}

TEST(RiseDetector, AStepIsToldSoonWhereItBeganAndItsEndToo) {
    struct Case {
        double factor;
        std::int64_t toldWithin;  // minutes after the step
    };
    for (const Case c : {Case{2, 20}, Case{3, 8}}) {
        RiseDetector detector;
        constexpr std::int64_t kStep = 6 * 60, kBack = 9 * 60;
        const auto told = feedMinutes(detector, 12 * 60, [&](std::int64_t m) { return m >= kStep && m < kBack ? 20 * c.factor : 20.0; });
        ASSERT_EQ(told.size(), 2u) << c.factor;
        EXPECT_EQ(told[0].news, RiseDetector::News::Began);
        EXPECT_GT(told[0].minute, kStep - 1) << c.factor;
        EXPECT_LE(told[0].minute, kStep + c.toldWithin) << c.factor;
        EXPECT_EQ(told[1].news, RiseDetector::News::Ended);
        EXPECT_LE(told[1].minute, kBack + 30) << c.factor;
        const Rise& rise = *detector.rise();
        EXPECT_NEAR(static_cast<double>(rise.began - kStart) / 60, kStep, 5) << c.factor;
        EXPECT_NEAR(static_cast<double>(*rise.ended - kStart) / 60, kBack, 5) << c.factor;
        EXPECT_NEAR(rise.baselinePerMinute, 20, 1.5) << c.factor;
        EXPECT_NEAR(rise.levelPerMinute, 20 * c.factor, 3 * c.factor) << c.factor;
        EXPECT_GT(rise.sigmas, 10) << c.factor;
        EXPECT_FALSE(detector.rising());
    }
}

TEST(RiseDetector, ACounterResetOrJumpIsABreakNotACount) {
    RiseDetector detector;
    feedMinutes(detector, 3 * 60, [](std::int64_t) { return 20.0; });
    const auto baseline = detector.baselinePerMinute();
    ASSERT_TRUE(baseline);
    std::int64_t t = kStart + 3 * 60 * 60;
    const double pulses[] = {5, 25, 45, 1e12, 1e12 + 20, 1e12 + 40};  // from zero, then a jump
    for (const double p : pulses) {
        EXPECT_EQ(detector.feed(t, p), RiseDetector::News::None) << p;
        t += 60;
    }
    EXPECT_FALSE(detector.rising());
    EXPECT_NEAR(*detector.baselinePerMinute(), *baseline, 0.5);
    // A reading without its counter is spanned by the next.
    EXPECT_EQ(detector.feed(t, NAN), RiseDetector::News::None);
    EXPECT_EQ(detector.feed(t + 60, 1e12 + 80), RiseDetector::News::None);
    EXPECT_NEAR(*detector.baselinePerMinute(), *baseline, 0.5);
}

// Two days at 20 a minute with a counter read wrong now and then: as 0 once, negative, not
// whole, far ahead: no rise, and the baseline stays the tube's.
TEST(RiseDetector, ACounterThatGlitchesTellsNoRise) {
    RiseDetector detector;
    std::mt19937 random(3);
    double counter = 1000;
    std::vector<RiseDetector::News> told;
    for (std::int64_t m = 0; m < 2 * 1440; ++m) {
        counter += std::poisson_distribution<int>(20)(random);
        const double read = m == 1500 ? 0 : m == 1600 ? -5 : m == 1700 ? 1234567.5 : m == 1800 ? 1e9 : counter;
        if (const auto news = detector.feed(kStart + m * 60, read); news != RiseDetector::News::None) told.push_back(news);
    }
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(detector.baselinePerMinute());
    EXPECT_NEAR(*detector.baselinePerMinute(), 20, 0.5);
}

// A meter switched off for 8 h with its counter kept, whether the station gets no reading
// meanwhile or reads a counter that stands still: a gap, no evidence; after it nothing is
// told and the baseline is the one it had. A rise under way when the meter goes ends there,
// its end unknown.
TEST(RiseDetector, AMeterSwitchedOffIsAGap) {
    for (const bool readOn : {false, true}) {
        RiseDetector detector;
        std::mt19937 random(3);
        double counter = 0;
        std::vector<Told> told;
        std::optional<Rise> ended;
        for (std::int64_t m = 0; m < 4 * 1440 + 480; ++m) {
            const bool off = m >= 2 * 1440 && m < 2 * 1440 + 480;
            if (off && !readOn) continue;
            const double rate = m >= 2 * 1440 - 60 && m < 2 * 1440 ? 60 : 20;  // a rise the hour before
            if (!off) counter += std::poisson_distribution<int>(rate)(random);
            const auto news = detector.feed(kStart + m * 60, counter);
            if (news != RiseDetector::News::None) told.push_back({news, m});
            if (news == RiseDetector::News::Ended) ended = detector.rise();
        }
        ASSERT_EQ(told.size(), 2u) << readOn;
        EXPECT_EQ(told[0].news, RiseDetector::News::Began);
        EXPECT_EQ(told[1].news, RiseDetector::News::Ended);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(ended->away) << readOn;
        EXPECT_EQ(*ended->ended, kStart + (2 * 1440 - 1) * 60) << readOn;  // the last reading before it went
        EXPECT_FALSE(detector.rising());
        ASSERT_TRUE(detector.baselinePerMinute());
        EXPECT_NEAR(*detector.baselinePerMinute(), 20, 1) << readOn;
    }
}

// A meter moved to another room, 20 to 40 a minute for good: one rise, told after 6 h as the
// background moved, then the new baseline; a x3 spike four days later is found above it.
TEST(RiseDetector, ABackgroundThatMovesIsToldOnceThenFollowed) {
    RiseDetector detector;
    const auto told = feedMinutes(detector, 9 * 1440, [](std::int64_t m) {
        const double level = m >= 3 * 1440 ? 40 : 20;
        return m >= 7 * 1440 && m < 7 * 1440 + 60 ? 3 * level : level;
    });
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[0].news, RiseDetector::News::Began);
    EXPECT_NEAR(static_cast<double>(told[0].minute), 3 * 1440, 10);
    EXPECT_EQ(told[1].news, RiseDetector::News::Moved);
    EXPECT_NEAR(static_cast<double>(told[1].minute), 3 * 1440 + 360, 10);
    EXPECT_EQ(told[2].news, RiseDetector::News::Began);
    EXPECT_NEAR(static_cast<double>(told[2].minute), 7 * 1440, 5);
    EXPECT_EQ(told[3].news, RiseDetector::News::Ended);
    ASSERT_TRUE(detector.baselinePerMinute());
    EXPECT_NEAR(*detector.baselinePerMinute(), 40, 2);
}

TEST(RiseDetector, NothingIsToldWhileTheBaselineIsLearned) {
    RiseDetector detector;
    const auto told = feedMinutes(detector, 50, [](std::int64_t m) { return m < 20 ? 20.0 : 200.0; });
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(detector.baselinePerMinute());
}

// 1970-01-01 in a zone east of Greenwich is before 1970 in UTC: its readings are taken like any.
TEST(RiseDetector, ReadingsBefore1970InUtcAreTaken) {
    RiseDetector detector;
    for (std::int64_t m = 0; m < 600; ++m) EXPECT_EQ(detector.feed(-18000 + m * 60, 1000.0 + 20 * m), RiseDetector::News::None);
    ASSERT_TRUE(detector.baselinePerMinute());
    EXPECT_NEAR(*detector.baselinePerMinute(), 20, 0.5);
}

}  // namespace
}  // namespace kestrion
