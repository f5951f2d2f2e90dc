/*
 * Holds the monitor's option values as plain data for the option checks and the functions that
 * open outputs.
 */
#pragma once
// What `kestrion-cli monitor` is told on its command line.
#include <optional>
#include <string>
#include <vector>

#include "cli/meter_link.h"

namespace kestrion::cli {

struct MonitorOptions {
    Target target;
    // Seconds; must not be 0, as openMapUploads divides by it.
    int interval = 10;
    // 0 for no limit; any other value also lifts the minimum on uploadEvery.
    int count = 0;
    std::string csv, jsonl, listen;
    std::string mqtt, mqttCa, mqttTopic, mqttNodeId, mqttUser, mqttPasswordFile;
    bool noDiscovery = false;
    std::string influx, influxTag, influxTokenFile;
    std::vector<std::string> upload, uploadUrl;  // services; SERVICE=URL
    int uploadEvery = 60;
    std::string radmonUser, radmonPasswordFile, gmcmapAccount, gmcmapCounter, safecastKeyFile, safecastDeviceId;
    // Optional, so that a coordinate of 0 differs from none given.
    std::optional<double> latitude, longitude;
    std::string notify, notifyFile;
    std::optional<double> notifyAbove;
    double notifyAway = 10;  // minutes
    std::string config;
};

}  // namespace kestrion::cli
