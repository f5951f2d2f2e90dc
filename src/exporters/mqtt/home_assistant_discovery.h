#pragma once
// Home Assistant's MQTT discovery: one retained config per sensor of the meter, and a binary
// sensor for a rise of the count rate, so that they appear as one device without any set-up.
#include <string>
#include <utility>
#include <vector>

#include "exporters/mqtt/mqtt_topics.h"

namespace kestrion {

// Home Assistant's id of the device published under `prefix` (or named by --mqtt-node-id):
// its topicSafe form, which the ids of earlier versions were. Where that form had to replace
// more than the levels' '/', prefixes such as "kestrion/дача" and "kestrion/баня" would
// share it, so a short hash of the exact text follows.
std::string homeAssistantNodeId(const std::string& prefix);

// The retained Home Assistant configs: topic and JSON payload of each sensor.
std::vector<std::pair<std::string, std::string>> discoveryConfigs(const MqttSettings& settings);

}  // namespace kestrion
