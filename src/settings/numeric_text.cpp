/*
 * Parses signed decimal and unsigned hexadecimal text, and keeps an edit field from holding
 * anything that can't become a number. edited() returns what to show and remembers the last text
 * that parsed.
 */
#include "settings/numeric_text.h"

#include <cctype>
#include <limits>

namespace kestrion {
namespace {

int digitValue(char c, int base) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= '0' && lower <= '9') return lower - '0';
    if (base == 16 && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

std::optional<std::int64_t> parseDigits(std::string_view digits, int base, bool negative) {
    if (digits.empty()) return std::nullopt;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) return std::nullopt;
        // Tests before multiplying, so the value sticks at the 64-bit maximum instead of
        // overflowing; later characters are still checked.
        value = value > (kMax - d) / base ? kMax : value * base + d;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<std::int64_t> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '+' || text[0] == '-') return parseDigits(text.substr(1), 10, text[0] == '-');
    if (text[0] == '$') return parseDigits(text.substr(1), 16, false);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return parseDigits(text.substr(2), 16, false);
    }
    return parseDigits(text, 10, false);
}

// With a digit added, unfinished texts such as "-", "$" and "0x" parse.
bool isNumberStart(std::string_view text) { return parseNumber(std::string(text) + "0").has_value(); }

NumericText::Shown NumericText::edited(const std::string& text, int caret) {
    if (parseNumber(text)) {
        lastGood_ = {text, caret};
        return lastGood_;
    }
    if (text.empty()) {
        lastGood_ = {"0", 1};
        return lastGood_;
    }
    // An unfinished text is shown but not remembered: "-" followed by "-a" falls back to the last
    // number.
    if (isNumberStart(text)) return {text, caret};
    return lastGood_;
}

}  // namespace kestrion
