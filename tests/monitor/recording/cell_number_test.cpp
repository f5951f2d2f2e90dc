#include "monitor/recording/cell_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace kestrion {
namespace {

// What from_chars reads of a whole cell in fixed notation (a '+' first allowed); NaN when it
// reads less than all of it.
double fromChars(std::string_view cell) {
    if (!cell.empty() && cell[0] == '+' && cell.substr(1, 1) != "-") cell.remove_prefix(1);
    double value = 0;
    const auto [stop, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::fixed);
    return error == std::errc() && stop == cell.data() + cell.size() ? value : kNoCellNumber;
}

void expectSame(double read, double expected, std::string_view cell) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(read)) << '"' << cell << "\" read as " << read;
    } else {
        EXPECT_EQ(read, expected) << '"' << cell << '"';
    }
}

TEST(CellNumber, ReadsWhatFromCharsReadsAndNothingElse) {
    // Appended piece by piece: GCC 12 warns wrongly of an overlap in "0." + a string.
    const std::string hundredsOfZeros = std::string("0.").append(400, '0').append("1");
    const std::string negativeZeros = std::string("-").append(hundredsOfZeros);
    const struct {
        std::string cell;
        double value;
    } cases[] = {
        {"20", 20}, {"31.9", 31.9}, {"-0.5", -0.5}, {"+7", 7}, {".5", 0.5}, {"5.", 5},
        {"123456789012345", 123456789012345.0}, {"0.000000000000001", 1e-15},
        {"1234567890123456", 1234567890123456.0}, {"12345678901234567890.5", 12345678901234567890.5},
        {hundredsOfZeros, 0}, {negativeZeros, -0.0},
        {"", kNoCellNumber}, {"-", kNoCellNumber}, {".", kNoCellNumber}, {"1.2.3", kNoCellNumber},
        {"1e5", kNoCellNumber}, {"inf", kNoCellNumber}, {"nan", kNoCellNumber}, {" 1", kNoCellNumber},
        {"1 ", kNoCellNumber}, {"0x10", kNoCellNumber}, {"--1", kNoCellNumber}, {"+-1", kNoCellNumber},
        {"12345678901234567x", kNoCellNumber}, {"-infinityinfinity", kNoCellNumber},
    };
    for (const auto& c : cases) expectSame(cellNumber(c.cell), c.value, c.cell);

    // Digits around fifteen and sixteen of them, a point anywhere, a sign or none.
    std::mt19937 random(4);
    for (int trial = 0; trial < 50000; ++trial) {
        std::string cell;
        if (random() % 3 == 0) cell += "-+"[random() % 2];
        const std::size_t digits = 1 + random() % 20;
        const std::size_t pointAt = random() % 2 == 0 ? random() % (digits + 1) : digits + 1;  // past all: none
        for (std::size_t i = 0; i <= digits; ++i) {
            if (i == pointAt) cell += '.';
            if (i < digits) cell += static_cast<char>('0' + random() % 10);
        }
        if (random() % 50 == 0) cell[random() % cell.size()] = ".,e"[random() % 3];
        expectSame(cellNumber(cell), fromChars(cell), cell);
    }
}

}  // namespace
}  // namespace kestrion
