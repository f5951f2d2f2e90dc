#include "settings/meter_values.h"

#include <algorithm>

#include "calendar/broken_down_time.h"
#include "protocol/status_decoder.h"

namespace kestrion {
namespace {

// Setting 1 is field 1, 2-12 are 21-31, 13 and 14 are 48 and 47, 15 and 16 are 49 and
// 50, 17-20 are 52-55.
constexpr std::array<int, kSettingCount> kSettingFields = {1,  21, 22, 23, 24, 25, 26, 27, 28, 29,
                                                           30, 31, 48, 47, 49, 50, 52, 53, 54, 55};

// Two decimal digits from low to high; none otherwise.
std::optional<int> twoDigits(std::string_view text, int low, int high) {
    if (text.size() != 2 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    if (value < low || value > high) return std::nullopt;
    return value;
}

// One character within low..high, compared as a character, so "01" is refused.
std::optional<std::string> code(std::string_view text, char low, char high) {
    if (text.size() != 1 || text[0] < low || text[0] > high) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::time_t meterClockTime(const MeterClock& c, std::time_t near) {
    return localMoment(c.date.year, c.date.month, c.date.day, c.time.hour, c.time.minute, c.time.second, near);
}

int replyFieldOfSetting(int index) { return kSettingFields[static_cast<std::size_t>(index)]; }

std::optional<MeterValues> readMeterValues(std::string_view reply) {
    if (!isCompleteStatusReply(reply)) return std::nullopt;
    const auto fields = splitReplyFields(reply);
    // Field numbers count from 1, the split fields from 0.
    const auto field = [&](int number) { return std::string_view(fields[static_cast<std::size_t>(number - 1)]); };

    MeterValues values;
    for (int i = 0; i < kSettingCount; ++i) values.settings[static_cast<std::size_t>(i)] = capturedFromMeter(i, field(kSettingFields[static_cast<std::size_t>(i)]));

    const auto hour = twoDigits(field(16), 0, 23);
    const auto minute = twoDigits(field(17), 0, 59);
    // Hour and minute count together: "07" and "30" give "0730", but "07" and "60" give no alarm
    // time.
    if (hour && minute) values.alarmTime = std::string(field(16)) + std::string(field(17));
    values.alarmMode = code(field(18), '1', '3');
    values.alarmSignal = code(field(19), '1', '3');
    values.alarmOn = code(field(20), '0', '1');

    const auto h = twoDigits(field(8), 0, 23), m = twoDigits(field(9), 0, 59), s = twoDigits(field(10), 0, 59);
    const auto day = twoDigits(field(11), 1, 31), month = twoDigits(field(12), 1, 12), year = twoDigits(field(13), 0, 99);
    // One bad part drops the whole clock, so no mixed moment is reported. The year "24" becomes
    // 2024.
    if (h && m && s && day && month && year) values.clock = MeterClock{{*h, *m, *s}, {*day, *month, 2000 + *year}};
    return values;
}

}  // namespace kestrion
