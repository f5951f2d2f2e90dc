#include "settings/clock_captures.h"

#include "calendar/broken_down_time.h"
#include "protocol/frame_builder.h"

namespace kestrion {
namespace {

std::string twoDigits(int v) {
    // Keeps the last two digits and stays in 0..99 for negative values too: 2024 gives "24", -5
    // gives "95".
    v = ((v % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

std::string hhmm(const TimeOfDay& t) { return twoDigits(t.hour) + twoDigits(t.minute); }
std::string hhmmss(const TimeOfDay& t) { return hhmm(t) + twoDigits(t.second); }
std::string ddMMyy(const CalendarDate& d) { return twoDigits(d.day) + twoDigits(d.month) + twoDigits(d.year); }

std::string clockFrameAt(std::time_t t) {
    const std::tm tm = localTime(t);
    // std::tm counts months from 0 and years from 1900, so 2 and 124 become 3 and 2024, sent as
    // "03" and "24".
    return buildFrame(kClockCommand, hhmmss({tm.tm_hour, tm.tm_min, tm.tm_sec}) +
                                         ddMMyy({tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900}));
}

std::optional<std::string> AlarmClockSetup::frame() const {
    if (time_.empty() || mode_.empty() || signal_.empty() || on_.empty()) return std::nullopt;
    return buildFrame(kAlarmClockCommand, time_ + mode_ + signal_ + on_);
}

void TimeDateSetup::tick(const TimeOfDay& pcTime, const CalendarDate& pcDate, const TimeOfDay& pickerTime,
                         const CalendarDate& pickerDate) {
    pcTime_ = hhmmss(pcTime);
    pcDate_ = ddMMyy(pcDate);
    pickerTime_ = hhmmss(pickerTime);
    pickerDate_ = ddMMyy(pickerDate);
}

std::string TimeDateSetup::synchroniseFrame() const { return buildFrame(kClockCommand, pcTime_ + pcDate_); }
std::string TimeDateSetup::setFrame() const { return buildFrame(kClockCommand, pickerTime_ + pickerDate_); }

}  // namespace kestrion
