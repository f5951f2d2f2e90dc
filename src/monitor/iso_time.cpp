#include "monitor/iso_time.h"

#include <cctype>
#include <ctime>

#include "calendar/broken_down_time.h"

namespace kestrion {

std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(std::string_view text) {
    // 2026-12-16T02:57:06, then fractions of a second, and +01:00, Z or nothing (local time)
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    // The length check above keeps these inside the text; a non-digit gives -1, which the ranges
    // below refuse.
    const int y = isoDigits(text, 0, 4), mo = isoDigits(text, 5, 2), d = isoDigits(text, 8, 2), h = isoDigits(text, 11, 2),
              mi = isoDigits(text, 14, 2), s = isoDigits(text, 17, 2);
    // The clock's nanoseconds reach to 2262; no recording of ours is dated outside these years.
    if (y < 1970 || y > 2200 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 60) {
        return std::nullopt;
    }
    std::string_view zone = text.substr(19);
    if (!zone.empty() && zone[0] == '.') {  // fractions of a second: the columns keep whole ones
        std::size_t end = 1;
        while (end < zone.size() && std::isdigit(static_cast<unsigned char>(zone[end]))) ++end;
        if (end == 1) return std::nullopt;
        zone.remove_prefix(end);
    }
    // A second of 60 runs on into the next minute.
    const long long fields = daysFromCivil(y, mo, d) * 86400LL + h * 3600 + mi * 60 + s;
    int offset = 0;
    if (zone.empty()) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // Negative lets mktime work out whether summer time applies on that date.
        tm.tm_isdst = -1;
        const std::time_t local = std::mktime(&tm);
        if (local == static_cast<std::time_t>(-1)) return std::nullopt;
        offset = static_cast<int>((fields - static_cast<long long>(local)) / 60);
    } else if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        const int oh = isoDigits(zone, 1, 2), om = isoDigits(zone, 4, 2);
        if (oh < 0 || oh > 23 || om < 0 || om > 59) return std::nullopt;
        // The sign covers the minutes too: -03:30 gives -210.
        offset = (zone[0] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    // 02:57:06+01:00 has offset 60, so 3600 seconds come off and leave 01:57:06 UTC.
    const long long seconds = fields - offset * 60LL;
    return std::pair{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset};
}

}  // namespace kestrion
