// Numbers as the recordings and /metrics write them.
#include "monitor/number_format.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(FormatNumber, DotAndNoTrailingZeros) {
    const std::pair<double, const char*> cases[] = {{15, "15"}, {21.5, "21.5"}, {-3.25, "-3.25"}, {0.15, "0.15"},
                                                    {1234567, "1234567"}, {-0.0000001, "0"}, {1e-7, "0"},
                                                    {1e20, "100000000000000000000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(formatNumber(v), text) << v;
    // A hostile reply may carry a 309-digit field: it is written whole, never as "inf".
    const double huge = 1.7e308;
    EXPECT_EQ(std::stod(formatNumber(huge)), huge);
}

}  // namespace
}  // namespace kestrion
