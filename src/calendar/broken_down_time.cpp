#include "calendar/broken_down_time.h"

#include <cstdlib>
#include <initializer_list>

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

namespace {

std::time_t asUtc(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::time_t>(daysFromCivil(year, month, day)) * 86400 + hour * 3600 + minute * 60 + second;
}

std::time_t utcOffsetAt(std::time_t t) {
    const std::tm l = localTime(t);
    return asUtc(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec) - t;
}

}  // namespace

std::time_t localMoment(int year, int month, int day, int hour, int minute, int second, std::time_t near) {
    const std::time_t wall = asUtc(year, month, day, hour, minute, second);
    // The offsets a day either side: where they differ, the offset changes in between.
    const std::time_t before = utcOffsetAt(wall - 86400), after = utcOffsetAt(wall + 86400);
    std::time_t best = wall - utcOffsetAt(near);
    bool found = false;
    for (const std::time_t offset : {before, after}) {
        const std::time_t t = wall - offset;
        if (utcOffsetAt(t) != offset) continue;  // the clock never showed it with this offset
        if (!found || std::llabs(static_cast<long long>(t - near)) < std::llabs(static_cast<long long>(best - near))) best = t;
        found = true;
    }
    return best;
}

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
    return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace kestrion
