#pragma once
// A message to an ntfy topic or any webhook when the dose rate rises to a level, when the
// meter stops answering, and when it is back; a rise of the count rate and the meter's health.
#include <optional>
#include <string>
#include <utility>

#include "exporters/alerts/alerts.h"
#include "exporters/http_courier.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class NotifyOutput final : public MonitorOutput {
public:
    // Alerts above `above` µR/h (none: no such alert), and after `awayMinutes` without a reading.
    NotifyOutput(const std::string& device, std::optional<double> above, double awayMinutes, const std::string& url,
                 Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure& failure) override;
    void riseJudged(const RiseState& state) override;
    void healthChecked(const HealthState& state) override;
    void finish(const FinishBound& bound) override;

private:
    void post(const std::vector<Alert>& alerts);

    Alerts alerts_;
    std::pair<std::string, std::string> base_;  // the server, the path
    Tell tell_;
    Courier courier_;  // last: its thread ends before the rest goes
};

}  // namespace kestrion
