#pragma once
// Home Assistant's MQTT discovery: one retained config per sensor of the meter, so that the
// states appear as one device without any set-up in Home Assistant.
#include <string>
#include <utility>
#include <vector>

#include "exporters/mqtt_topics.h"

namespace kestrion {

// The retained Home Assistant configs: topic and JSON payload of each sensor.
std::vector<std::pair<std::string, std::string>> discoveryConfigs(const MqttSettings& settings);

}  // namespace kestrion
