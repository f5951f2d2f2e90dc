#pragma once
// The monitor's CSV: the time with its offset, then every quantity; an empty cell for a
// missing value, never 0; '.' as the decimal point whatever the locale.
#include <optional>
#include <string>
#include <vector>

#include "monitor/reading.h"

namespace kestrion {

std::string csvHeader();
std::string csvRow(const Reading& reading);

// A row of a CSV this monitor wrote, read back; none for a header, a foreign or broken row.
std::optional<Reading> readingFromCsvRow(const std::string& row);

// The time of "2026-12-16T02:57:06+01:00"; none when it is not one.
std::optional<std::pair<std::chrono::system_clock::time_point, int>> parseIsoTime(const std::string& text);

}  // namespace kestrion
