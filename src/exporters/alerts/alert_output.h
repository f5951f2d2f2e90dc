#pragma once
// Alerts to one service: when the dose rate rises to a level, when the meter stops answering
// and when it is back, a rise of the count rate and the meter's health. How an alert reaches
// the service (ntfy or a webhook, Telegram, Matrix) is its delivery; the rest is shared.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exporters/alerts/alerts.h"
#include "exporters/http_courier.h"
#include "exporters/output_declaration.h"
#include "monitor/monitor_output.h"

namespace kestrion {

struct AlertDelivery {
    std::string base;  // "scheme://host[:port]": where the courier connects, and the name news gives
    std::function<HttpRequest(const Alert& alert)> request;
};

class AlertOutput final : public MonitorOutput {
public:
    // Alerts above `above` µR/h (none: no such alert), and after `awayMinutes` without a reading.
    AlertOutput(const std::string& device, std::optional<double> above, double awayMinutes, AlertDelivery delivery, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure& failure) override;
    void riseJudged(const RiseState& state) override;
    void healthChecked(const HealthState& state) override;
    void finish(const FinishBound& bound) override;

private:
    void post(const std::vector<Alert>& alerts);

    Alerts alerts_;
    AlertDelivery delivery_;
    Tell tell_;
    Courier courier_;  // last: its thread ends before the rest goes
};

// An alert output's own options followed by the level and the silence every alert output
// shares (--notify-above, --notify-away): one field each in the window, whichever are chosen.
std::vector<OutputOption> withAlertLevels(std::vector<OutputOption> own);

// An alert output of `values`' level and silence, named `name`.
OpenedOutput openAlertOutput(const std::string& name, const OptionValues& values, const StationRun& run,
                             AlertDelivery delivery, Tell tell);

}  // namespace kestrion
