#pragma once
// A moment as calendar fields, in the PC's local time or in UTC. Thread-safe: readings are
// taken off the user-interface thread.
#include <ctime>

namespace kestrion {

std::tm localTime(std::time_t t);
std::tm utcTime(std::time_t t);

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long daysFromCivil(int year, int month, int day);
int daysInMonth(int year, int month);

}  // namespace kestrion
