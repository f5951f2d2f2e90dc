#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

namespace kestrion {

// What a cell that is no number reads as; no cell reads as NaN.
inline constexpr double kNoCellNumber = std::numeric_limits<double>::quiet_NaN();

// A cell of more than fifteen digits, through from_chars.
double digitsOverFifteen(std::string_view cell, bool negative);

// A number cell as the monitor writes it: an optional sign, digits and one point; no
// exponent, no "inf" or "nan". A digit after hundreds of zeros reads as 0. kNoCellNumber,
// not an optional: that one, stored in two halves and read back whole, stalled every cell.
// Inline: it is called for every cell of a recording.
inline double cellNumber(std::string_view cell) {
    // Most cells are a few digits: up to 15 of them are read exactly as from_chars would
    // (an integer below 2^53 divided by an exact power of ten is correctly rounded).
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = cell.data();
    const char* const end = at + cell.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    // Fifteen digits and a point at most; a longer cell goes to from_chars whole.
    const std::ptrdiff_t length = end - at;
    if (length > 16) return digitsOverFifteen(cell, negative);
    std::uint64_t whole = 0;
    const char* point = nullptr;
    for (; at != end; ++at) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - unsigned{'0'};
        if (digit <= 9) {
            whole = whole * 10 + digit;
        } else if (*at == '.' && !point) {
            point = at;
        } else {
            return kNoCellNumber;
        }
    }
    const std::ptrdiff_t digitCount = length - (point ? 1 : 0);
    if (digitCount == 0) return kNoCellNumber;
    if (digitCount == 16) return digitsOverFifteen(cell, negative);
    const std::ptrdiff_t decimals = point ? end - point - 1 : 0;
    const double value = decimals == 0 ? static_cast<double>(whole) : static_cast<double>(whole) / kTens[decimals];
    return negative ? -value : value;
}

}  // namespace kestrion
