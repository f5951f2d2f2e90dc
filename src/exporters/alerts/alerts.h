#pragma once
// The alerts a monitor sends to an owner who is away: the dose rate reached a level (once
// per rise, armed again below 90 % of it), the count rate rose beyond chance over its
// baseline and came back, the meter stopped answering for a while, and the meter is back;
// its tube stopped counting or its clock drifted.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "monitor/analysis/meter_health.h"
#include "monitor/analysis/rise_detector.h"
#include "monitor/reading.h"
#include "monitor/station/threshold_alarm.h"

namespace kestrion {

struct Alert {
    std::string title;    // ASCII, as an HTTP header carries it
    std::string message;  // UTF-8
};

// A rise that began or ended, and news of the meter's health, worded for an owner; none when
// the state tells nothing new. Times are shown at the offset `utcOffsetMinutes`.
std::optional<Alert> riseAlert(const std::string& device, const RiseState& state, int utcOffsetMinutes);
std::optional<Alert> healthAlert(const std::string& device, const HealthState& state, int utcOffsetMinutes);

class Alerts {
public:
    using Clock = std::chrono::steady_clock;

    // `above`: the level in µR/h, none for no level alerts. `away`: silence before "away".
    Alerts(std::string device, std::optional<double> above, Clock::duration away, Clock::time_point start);

    std::vector<Alert> taken(const Reading& reading, Clock::time_point now);
    std::vector<Alert> missed(const std::string& cause, Clock::time_point now);
    std::vector<Alert> riseJudged(const RiseState& state);
    // A problem that began or ended, and a clock that went off; not the clock's return or
    // its setting, which only the journal needs.
    std::vector<Alert> healthChecked(const HealthState& state);

private:
    std::string device_;
    ThresholdAlarm level_{0.9};
    Clock::duration away_;
    Clock::time_point lastAnswer_;
    std::optional<Reading> lastReading_;
    bool toldAway_ = false;
};

}  // namespace kestrion
