#pragma once
// What an MQTT link is told: the broker's URL, the topics and their checks.
#include <optional>
#include <string>

#include "exporters/option_problem.h"

namespace kestrion {

struct MqttUrl {
    bool tls = false;
    std::string host;
    int port = 0;
};

// "mqtt://host[:port]" (1883) or "mqtts://host[:port]" (8883), an IPv6 host in brackets;
// none otherwise.
std::optional<MqttUrl> parseMqttUrl(const std::string& url);

struct MqttSettings {
    MqttUrl url;
    std::string caFile;    // for mqtts: this CA instead of the system's certificates
    std::string user;
    std::string password;  // from a file or the environment, never from the command line
    std::string prefix;    // topics PREFIX/state and PREFIX/availability
    std::string deviceName;
    std::string nodeId;    // Home Assistant's device id; empty: made from the prefix
    bool discovery = true;
};

// The settings of a monitor of `device` (a port's path): named after its port, under the
// topics kestrion/PORT unless `prefix` is given; the rest left to fill.
MqttSettings mqttSettingsFor(const MqttUrl& url, const std::string& device, const std::string& prefix);

// "kestrion_ttyUSB0": letters, digits and '_' only, as topics and ids want them.
std::string topicSafe(const std::string& text);

// Why a topic prefix cannot be published under (a wildcard, a control byte, an empty level);
// none when it can.
const OutputWords* topicPrefixProblem(const std::string& prefix);

}  // namespace kestrion
