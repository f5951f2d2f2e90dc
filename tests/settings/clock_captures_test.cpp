/*
 * Checks the frames built from captured clock values: the alarm frame beginning with "a" and the
 * time-and-date frame beginning with "t". Values reach a frame through tick, picks and toggles, so
 * each case captures first and then asks for the frame. Most comparisons cover the leading
 * characters or the payload, and a few pin the check characters at the end.
 */
#include "settings/clock_captures.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(AlarmClockSetup, FramesFromCapturedValues) {
    struct Case { TimeOfDay time; int mode; int signal; bool on; std::string frame; };
    // List positions are sent plus one: mode 2 and signal 2 at 07:30, switched on, give "a" "0730"
    // "3" "3" "1". The 45 seconds are not sent.
    const Case cases[] = {
        {{7, 30, 45}, 2, 2, true, "a0730331" "6B1A"},
        {{7, 30, 0}, 0, 1, true, "a0730121"},
        {{7, 30, 0}, 1, 0, false, "a0730210"},
        {{0, 0, 0}, 0, 0, true, "a0000111"},
        {{23, 59, 0}, 0, 0, true, "a2359111"},
    };
    for (const auto& c : cases) {
        AlarmClockSetup setup;
        setup.startUp();
        setup.tick(c.time);
        setup.pickMode(c.mode);
        setup.pickSignal(c.signal);
        setup.toggle(c.on);
        const auto frame = setup.frame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->substr(0, c.frame.size()), c.frame);
        // Eight characters of command and values, then four check characters.
        EXPECT_EQ(frame->size(), 12u);
    }
}

TEST(AlarmClockSetup, NoFrameUntilModeAndSignalAreChosen) {
    AlarmClockSetup setup;
    // The tick comes before startUp on purpose: the captured time must survive it, as the 0730
    // below shows.
    setup.tick({7, 30, 0});
    setup.startUp();
    EXPECT_FALSE(setup.frame());
    setup.pickSignal(1);
    EXPECT_FALSE(setup.frame());
    setup.pickMode(0);
    EXPECT_EQ(setup.frame()->substr(0, 8), "a0730121");  // picking the signal did not touch the mode
}

TEST(AlarmClockSetup, TimeChangesOnlyAtATick) {
    AlarmClockSetup setup;
    setup.startUp();
    setup.pickMode(0);
    setup.pickSignal(0);
    setup.tick({7, 30, 0});
    const auto first = setup.frame();
    EXPECT_EQ(setup.frame(), first);  // sending twice sends the same frame
    setup.tick({8, 0, 0});
    EXPECT_EQ(setup.frame()->substr(1, 4), "0800");
}

TEST(TimeDateSetup, PayloadIsTimeThenDate) {
    struct Case { TimeOfDay time; CalendarDate date; std::string payload; };
    const Case cases[] = {
        {{23, 15, 0}, {31, 12, 2026}, "231500311226"},
        {{0, 0, 0}, {1, 1, 2000}, "000000010100"},
        {{7, 5, 9}, {3, 4, 2026}, "070509030426"},
        {{7, 5, 9}, {3, 4, 1926}, "070509030426"},
    };
    for (const auto& c : cases) {
        TimeDateSetup setup;
        // The first time and date feed synchroniseFrame, the second pair feeds setFrame. Different
        // values show that the two are not mixed up.
        setup.tick(c.time, c.date, {12, 0, 0}, {1, 6, 2024});
        EXPECT_EQ(setup.synchroniseFrame().substr(1, 12), c.payload);
        EXPECT_EQ(setup.setFrame().substr(1, 12), "120000010624");
    }
    TimeDateSetup setup;
    setup.tick({23, 15, 0}, {31, 12, 2026}, {23, 15, 0}, {31, 12, 2026});
    EXPECT_EQ(setup.synchroniseFrame(), "t2315003112268136");
    EXPECT_EQ(setup.setFrame(), setup.synchroniseFrame());
}

}  // namespace
}  // namespace kestrion
