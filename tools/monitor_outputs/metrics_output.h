#pragma once
// --listen: GET /metrics for Prometheus, with the latest reading and the counts of attempts.
#include <string>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// Why --listen cannot take this value; empty when it can.
std::string listenProblem(const std::string& listen);

bool openMetricsServer(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
