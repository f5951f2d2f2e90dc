#pragma once
// Captured values of the alarm clock and the clock editors, and their "a" and "t" frames.
#include <ctime>
#include <optional>
#include <string>

namespace kestrion {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};
struct CalendarDate {
    int day = 1, month = 1, year = 2000;
};

std::string hhmm(const TimeOfDay& t);
std::string hhmmss(const TimeOfDay& t);
std::string ddMMyy(const CalendarDate& d);

// The "t" frame that sets the meter's clock to the moment `t`, in the PC's local time.
std::string clockFrameAt(std::time_t t);

class AlarmClockSetup {
public:
    void tick(const TimeOfDay& pickerTime) { time_ = hhmm(pickerTime); }
    void startUp() { toggle(true); }
    void pickMode(int position) { mode_ = std::to_string(position + 1); }
    void pickSignal(int position) { signal_ = std::to_string(position + 1); }
    void toggle(bool checked) { on_.assign(1, checked ? '1' : '0'); }

    // Nothing until the time, a mode and a signal have been captured, so a frame is
    // always complete.
    std::optional<std::string> frame() const;

private:
    std::string time_, mode_, signal_, on_;
};

class TimeDateSetup {
public:
    // One reading of the PC clock, so its time and date always belong together.
    void tick(const TimeOfDay& pcTime, const CalendarDate& pcDate, const TimeOfDay& pickerTime,
              const CalendarDate& pickerDate);
    std::string synchroniseFrame() const;
    std::string setFrame() const;

private:
    std::string pcTime_, pcDate_, pickerTime_, pickerDate_;
};

}  // namespace kestrion
