#pragma once
// The meter's current settings, alarm clock and clock, read from a complete status reply
// in the forms the editors capture them, so a write can keep what the user did not change.
#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "settings/clock_captures.h"
#include "settings/general_settings.h"

namespace kestrion {

struct MeterClock {
    TimeOfDay time;
    CalendarDate date;  // the year 2000..2099, as the meter keeps two digits
};

// The meter's clock as a moment, read in the PC's local time zone, which is the one the
// clock is set from; of the two moments a local time can mean in the hour repeated when
// summer time ends, the one nearer to `near` (the PC's time when it was read), and one the
// hour skipped when it begins never shows, with the PC's offset then.
std::time_t meterClockTime(const MeterClock& clock, std::time_t near);

struct MeterValues {
    // Captured text of each setting (the payload's widths and codes); none when unknown.
    std::array<std::optional<std::string>, kSettingCount> settings;
    std::optional<std::string> alarmTime;    // "HHMM"
    std::optional<std::string> alarmMode;    // "1".."3"
    std::optional<std::string> alarmSignal;  // "1".."3"
    std::optional<std::string> alarmOn;      // "0" or "1"
    std::optional<MeterClock> clock;
};

// None unless the reply is a complete status reply.
std::optional<MeterValues> readMeterValues(std::string_view reply);

// The reply field (1-based) that reports setting `index` (0-based).
int replyFieldOfSetting(int index);

}  // namespace kestrion
