#pragma once
// GET /metrics for Prometheus: the latest reading, the rise detector's state and the counts
// of attempts.
#include <string>

#include "exporters/metrics/metrics_server.h"
#include "monitor/metrics_text.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class MetricsOutput final : public MonitorOutput {
public:
    // Tells each scrape served, as a success.
    MetricsOutput(const std::string& host, int port, Tell tell);
    const std::string& error() const { return server_.error(); }  // why it does not listen; empty when it does

    void taken(const Reading& reading) override;
    void missed(const std::string& cause) override;
    void judged(const RiseState& state) override;
    void checked(const HealthState& state) override;

private:
    MetricsServer server_;
    MonitorState state_;
};

}  // namespace kestrion
