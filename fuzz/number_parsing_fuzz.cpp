// The settings editor's number parsing against a reference in 128-bit arithmetic.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "settings/numeric_text.h"

namespace {

// Held in 128 bits so that one more digit on a saturated value, at most kMax * 16 + 15, cannot
// overflow before it is clamped.
constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();

std::optional<std::int64_t> reference(std::string_view text) {
    int base = 10;
    bool negative = false;
    // A sign rules out a hexadecimal prefix: "-$1F" stays decimal and is refused at '$'.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    } else if (!text.empty() && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // A bare "0x" never gets here; it stays decimal and is refused at 'x'.
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    __int128 value = 0;
    for (const char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        value = value * base + d;
        // Clamping instead of returning lets a bad character further on still refuse the text.
        if (value > kMax) value = kMax;  // saturates, as documented
    }
    // Negatives saturate at -kMax, one above the smallest 64-bit value.
    return static_cast<std::int64_t>(negative ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Comparing optionals also catches text that only one side refuses.
    if (kestrion::parseNumber(text) != reference(text)) std::abort();
    return 0;
}
