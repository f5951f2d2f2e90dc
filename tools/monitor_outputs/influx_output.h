#pragma once
// --influx: every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol).
#include <string>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// Why --influx cannot take this write URL; empty when it can.
std::string influxUrlOptionProblem(const std::string& url);
// Why --influx-tag cannot take this name; empty when it can.
std::string influxTagOptionProblem(const std::string& name);

bool openInfluxWriter(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
