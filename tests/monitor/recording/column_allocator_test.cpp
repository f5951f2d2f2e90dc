#include "monitor/recording/column_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kestrion {
namespace {

// Columns pass from small blocks to mapped ones as they grow: the values must survive each
// move, copy and release, whichever kind of block holds them.
TEST(ColumnAllocator, ValuesSurviveGrowthAcrossBlockKinds) {
    Column<std::int64_t> column;
    constexpr std::int64_t kRows = 3 << 20;  // 24 MiB: past several 2 MiB pages
    for (std::int64_t row = 0; row < kRows; ++row) column.push_back(row * 7);
    Column<std::int64_t> copy = column;
    column.clear();
    column.shrink_to_fit();
    ASSERT_EQ(copy.size(), static_cast<std::size_t>(kRows));
    for (std::int64_t row = 0; row < kRows; row += 4099) EXPECT_EQ(copy[static_cast<std::size_t>(row)], row * 7);
    EXPECT_EQ(copy.back(), (kRows - 1) * 7);

    Column<float> reserved;
    reserved.reserve((std::size_t{2} << 20) / sizeof(float) + 1);  // just past one huge page
    for (int i = 0; i < 1000; ++i) reserved.push_back(static_cast<float>(i));
    const Column<float> moved = std::move(reserved);
    EXPECT_EQ(moved[999], 999.0f);
}

}  // namespace
}  // namespace kestrion
