#pragma once
// A moment as calendar fields, in the PC's local time or in UTC. Thread-safe: readings are
// taken off the user-interface thread.
#include <ctime>

namespace kestrion {

std::tm localTime(std::time_t t);
std::tm utcTime(std::time_t t);

}  // namespace kestrion
