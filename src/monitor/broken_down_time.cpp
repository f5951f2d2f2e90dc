/*
 * Splits a moment into calendar fields through the C library, and does day counts and month
 * lengths by integer arithmetic alone.
 */
#include "monitor/broken_down_time.h"

namespace kestrion {

std::tm localTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    ::localtime_s(&tm, &t);
#else
    ::localtime_r(&t, &tm);
#endif
    return tm;
}

std::tm utcTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    ::gmtime_s(&tm, &t);
#else
    ::gmtime_r(&t, &tm);
#endif
    return tm;
}

// Years start in March, so a leap day comes last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306,
// doe 135080, and 584388 + 135080 - 719468 = 0.
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m must be 1 to 12, as it indexes the table unchecked.
    return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace kestrion
