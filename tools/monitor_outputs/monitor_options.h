#pragma once
// What `kestrion-cli monitor` is told on its command line.
#include <string>

#include "cli/meter_link.h"

namespace kestrion::cli {

struct MonitorOptions {
    Target target;
    int interval = 10;
    int count = 0;
    std::string csv, jsonl, listen;
    std::string mqtt, mqttCa, mqttTopic, mqttNodeId, mqttUser, mqttPasswordFile;
    bool noDiscovery = false;
    std::string config;
};

}  // namespace kestrion::cli
