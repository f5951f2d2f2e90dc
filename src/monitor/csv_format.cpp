#include "monitor/csv_format.h"

#include <cstdio>
#include <ctime>
#include <sstream>

#include "monitor/session_figures.h"

namespace kestrion {
namespace {

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    if (!row.empty() && row.back() == ',') out.emplace_back();
    return out;
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string csvHeader() {
    std::string header = "time";
    for (const auto& q : quantities()) {
        header += ',';
        header += q.key;
    }
    return header;
}

std::string csvRow(const Reading& reading) {
    std::string row = isoTime(reading.time, reading.utcOffsetMinutes);
    for (const auto& value : reading.values) {
        row += ',';
        // The comma is already written, so a missing value keeps its column.
        if (value) row += formatNumber(*value);
    }
    return row;
}

std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(const std::string& text) {
    int y, mo, d, h, mi, s, oh, om;
    char sign;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om,
                    &consumed) != 9 ||
        static_cast<std::size_t>(consumed) != text.size() || (sign != '+' && sign != '-') || mo < 1 || mo > 12 ||
        d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || oh > 23 || om > 59) {
        return std::nullopt;
    }
    const int offset = (sign == '-' ? -1 : 1) * (oh * 60 + om);
    const long long seconds = daysFromCivil(y, mo, d) * 86400LL + h * 3600 + mi * 60 + s - offset * 60LL;
    return std::pair{std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset};
}

std::optional<Reading> readingFromCsvRow(const std::string& line) {
    std::string row = line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const auto parts = cells(row);
    if (parts.size() != kQuantityCount + 1) return std::nullopt;
    const auto time = parseIsoTime(parts[0]);
    if (!time) return std::nullopt;
    Reading reading{time->first, time->second, {}};
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        if (parts[i + 1].empty()) continue;
        const auto value = parseReplyNumber(parts[i + 1], true, true);
        if (!value) return std::nullopt;
        reading.values[i] = value;
    }
    return reading;
}

}  // namespace kestrion
