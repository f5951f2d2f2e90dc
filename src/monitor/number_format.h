#pragma once
// Numbers as the recordings, /metrics, alerts and the maps write them.
#include <string>

namespace kestrion {

// A number with at most `decimals` places, '.' whatever the locale, no trailing zeros.
std::string formatNumber(double value, int decimals = 6);

}  // namespace kestrion
