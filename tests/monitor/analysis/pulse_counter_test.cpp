#include "monitor/analysis/pulse_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrion {
namespace {

// Minute readings of a counter; the pulses of each interval told, in order, "from-to:pulses"
// by reading number.
std::string counted(const std::vector<double>& values) {
    PulseCounter counter;
    std::string told;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto interval = counter.feed(static_cast<std::int64_t>(i) * 60, values[i])) {
            told += std::to_string(interval->from / 60) + "-" + std::to_string(interval->to / 60) + ":" +
                    std::to_string(static_cast<long long>(interval->pulses)) + " ";
        }
    }
    return told;
}

TEST(PulseCounter, PassesOverGlitchesAndBeginsAnewAfterAReset) {
    const struct {
        const char* what;
        std::vector<double> values;
        const char* told;
    } cases[] = {
        {"steady", {100, 120, 140}, "0-1:20 1-2:20 "},
        {"read as 0 once", {100, 120, 0, 160, 180}, "0-1:20 1-3:40 3-4:20 "},
        {"a jump beyond any tube, once", {100, 120, 1e12, 160}, "0-1:20 1-3:40 "},
        {"reset to 0, counting on from there", {100, 120, 0, 20, 40}, "0-1:20 2-3:20 3-4:20 "},
        {"replaced by one far ahead", {100, 120, 1e12, 1e12 + 20}, "0-1:20 2-3:20 "},
        {"negative, fractional and missing cells are missing", {100, -5, 1234567.5, NAN, INFINITY, -INFINITY, 180}, "0-6:80 "},
        {"past 2^52, where every double is whole", {0x1p52 + 2, 0x1p52 + 22, 0x1p53 + 22}, "0-1:20 "},
        {"a time not after the last is missing", {100, 120}, "0-1:20 "},
    };
    for (const auto& c : cases) EXPECT_EQ(counted(c.values), c.told) << c.what;

    PulseCounter counter;
    counter.feed(60, 100);
    EXPECT_FALSE(counter.feed(60, 120)) << "the same second again";
    EXPECT_FALSE(counter.feed(30, 130)) << "an earlier one";
    EXPECT_EQ(counter.feed(120, 140)->pulses, 40);
}

}  // namespace
}  // namespace kestrion
