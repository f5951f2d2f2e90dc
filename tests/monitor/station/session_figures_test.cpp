// Running figures of a session and the outages they tell.
#include "monitor/station/session_figures.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

Reading withDose(std::optional<double> dose) {
    Reading r{kAt, 0, {}};
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

TEST(SessionFigures, RunningFiguresAndOutagesThatBeginAndEndOnce) {
    SessionFigures f;
    using C = SessionFigures::Change;
    EXPECT_EQ(f.taken(withDose(10)), C::None);
    EXPECT_EQ(f.missed(), C::OutageBegan);
    EXPECT_EQ(f.missed(), C::None);
    EXPECT_EQ(f.missed(), C::None);
    EXPECT_EQ(f.missedInOutage(), 3u);
    EXPECT_TRUE(f.inOutage());
    EXPECT_EQ(f.taken(withDose(20)), C::OutageEnded);
    EXPECT_EQ(f.taken(withDose(std::nullopt)), C::None);  // a reading without a dose rate counts, changes no figure
    EXPECT_EQ(f.takenCount(), 3u);
    EXPECT_EQ(f.missedCount(), 3u);
    EXPECT_EQ(f.minDoseRate(), 10);
    EXPECT_EQ(f.maxDoseRate(), 20);
    EXPECT_EQ(f.meanDoseRate(), 15);
    EXPECT_EQ(f.lastDoseRate(), 20);
    EXPECT_EQ(f.summary(), "last 20 \u00b5R/h, min 10, mean 15, max 20; 3 taken, 3 missed");
}

}  // namespace
}  // namespace kestrion
