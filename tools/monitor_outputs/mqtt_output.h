#pragma once
// --mqtt: every reading to a broker, with Home Assistant discovery.
#include <string>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// Why --mqtt cannot take this URL; empty when it can.
std::string mqttUrlProblem(const std::string& url);
// Why --mqtt-topic cannot take this prefix; empty when it can.
std::string mqttTopicProblem(const std::string& prefix);

bool openMqttPublisher(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
