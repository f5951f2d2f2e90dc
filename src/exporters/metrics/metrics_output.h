#pragma once
// GET /metrics for Prometheus: the latest reading, the rise detector's state and the counts
// of attempts; and the station's page, with the last week's readings for its chart.
#include <memory>
#include <string>

#include "exporters/metrics/metrics_server.h"
#include "exporters/metrics/metrics_text.h"
#include "exporters/metrics/station_history.h"
#include "exporters/output_declaration.h"
#include "monitor/monitor_output.h"
#include "monitor/output_states.h"

namespace kestrion {

class MetricsOutput final : public MonitorOutput {
public:
    // Tells each scrape served, as a success.
    // The run gives the page its interval and the outputs' states.
    MetricsOutput(const std::string& host, int port, const StationRun& run, Tell tell);
    bool listening() const { return server_.listening(); }

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure& failure) override;
    void riseJudged(const RiseState& state) override;
    void healthChecked(const HealthState& state) override;
    void recordingLearned(const RecordedColumns& readings, std::int64_t nowSeconds) override;

private:
    MetricsServer server_;
    void publish();         // /metrics and /api/now
    void publishHistory();  // with each reading

    MonitorState state_;
    StationHistory history_;
    std::shared_ptr<const OutputStates> states_;
    int intervalSeconds_;
};

}  // namespace kestrion
