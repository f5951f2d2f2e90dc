#pragma once
// --mqtt: every reading to a broker, with Home Assistant discovery.
#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

bool openMqttPublisher(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
