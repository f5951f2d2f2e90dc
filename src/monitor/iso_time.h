#pragma once
// Times as the monitor writes them: "2026-12-16T02:57:06+01:00".
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace kestrion {

// "2026-12-16T02:57:06+01:00" (as the monitor writes times), also with fractions of a second,
// "Z", or no offset (the PC's local time): the moment and its offset in minutes; none when it
// is not one (2026-02-30 is none).
std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(std::string_view text);

// The digits at text[at, at + count) as a number; -1 when one is not a digit.
inline int isoDigits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace kestrion
