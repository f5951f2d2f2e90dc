#pragma once
// The monitor's CSV: the time with its offset, then every quantity; an empty cell for a
// missing value, never 0; '.' as the decimal point whatever the locale.
#include <string>

#include "monitor/reading.h"

namespace kestrion {

std::string csvHeader();
std::string csvRow(const Reading& reading);

}  // namespace kestrion
