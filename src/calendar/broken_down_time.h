#pragma once
// A moment as calendar fields, in the PC's local time or in UTC. Thread-safe: readings are
// taken off the user-interface thread.
#include <ctime>

namespace kestrion {

std::tm localTime(std::time_t t);
std::tm utcTime(std::time_t t);

// A local date and time of day as a moment. Where the local clock shows it twice (the hour
// repeated when summer time ends) it is the one nearer to `near`; where never (the hour
// skipped when it begins), it is read with the offset from UTC in effect at `near`.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second, std::time_t near);

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long daysFromCivil(int year, int month, int day);
int daysInMonth(int year, int month);

}  // namespace kestrion
