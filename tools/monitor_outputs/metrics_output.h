#pragma once
// --listen: GET /metrics for Prometheus, with the latest reading and the counts of attempts.
#include <optional>
#include <string>
#include <utility>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// "HOST:PORT" split; none when it is not one.
std::optional<std::pair<std::string, int>> hostAndPort(const std::string& listen);

bool openMetricsServer(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
