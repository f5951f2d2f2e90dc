#pragma once
// What a run of the monitor tells of itself, for a journal that would otherwise stay empty
// while all is well: an outage of the meter and its end once each, a rise of the count rate,
// the meter's health and the setting of its clock, and the figures of every hour.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "monitor/monitor_output.h"
#include "monitor/station/session_figures.h"

namespace kestrion::cli {

class StationTeller final : public MonitorOutput {
public:
    using Clock = std::chrono::steady_clock;
    StationTeller(std::string device, std::function<void(const std::string&)> tell, Clock::time_point start);

    const SessionFigures& figures() const { return figures_; }
    // Tells the figures of the hour once a full hour has passed since the start or since the
    // last such line; the next hour's figures start afresh. Hours that passed between two
    // calls make one line, not one each.
    void tellHourIfDue(Clock::time_point now);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure& failure) override;
    void riseJudged(const RiseState& state) override;
    void healthChecked(const HealthState& state) override;

private:
    std::string device_;
    std::function<void(const std::string&)> tell_;
    SessionFigures figures_, hour_;
    Clock::time_point hourEnds_;
    int utcOffsetMinutes_ = 0;  // of the last reading
};

}  // namespace kestrion::cli
