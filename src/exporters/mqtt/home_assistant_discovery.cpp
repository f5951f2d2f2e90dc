#include "exporters/mqtt/home_assistant_discovery.h"

#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace kestrion {
namespace {

// Each sensor reads its value from the state (status --json's values) by the path in
// `value`; a test checks every path against the state of a complete reading.
struct Sensor {
    const char* objectId;
    const char* name;
    const char* unit;
    const char* deviceClass;  // nullptr where Home Assistant has none
    const char* value;        // path in the state object
};

constexpr Sensor kSensors[] = {
    {"dose_rate_uR_h", "Dose rate", "\u00b5R/h", nullptr, "dose_rate_uR_h"},
    {"dose_rate_uSv_h", "Dose rate (100 \u00b5R/h = 1 \u00b5Sv/h)", "\u00b5Sv/h", nullptr, "dose_rate_uSv_h"},
    {"pulses_per_minute", "Pulses per minute", "CPM", nullptr, "pulses_per_minute"},
    {"temperature", "Temperature", "\u00b0C", "temperature", "temperature_c.current"},
    {"pressure", "Pressure", "mmHg", "pressure", "pressure.current"},
    {"battery", "Battery voltage", "mV", "voltage", "battery_mV"},
    {"card_free", "Card free space", "MB", "data_size", "card_free_MB"},
    {"clock_offset", "Clock offset (meter minus PC)", "s", "duration", "clock_offset_s"},
};

}  // namespace

std::string homeAssistantNodeId(const std::string& prefix) {
    const std::string safe = topicSafe(prefix);
    bool replaced = false;
    for (std::size_t i = 0; i < prefix.size(); ++i) replaced |= prefix[i] != safe[i] && prefix[i] != '/';
    if (!replaced) return safe;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char c : prefix) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return safe + "_" + hex;
}

std::vector<std::pair<std::string, std::string>> discoveryConfigs(const MqttSettings& s) {
    // From the prefix, which tells hosts apart, not from the device, which may be ttyUSB0 on each.
    const std::string node = homeAssistantNodeId(s.nodeId.empty() ? s.prefix : s.nodeId);
    const nlohmann::ordered_json device{{"identifiers", {node}}, {"name", "Kestrion " + s.deviceName},
                                        {"model", "Radiation meter"}, {"manufacturer", "Kestrion"}};
    std::vector<std::pair<std::string, std::string>> configs;
    for (const auto& sensor : kSensors) {
        nlohmann::ordered_json config{
            {"name", sensor.name},
            {"unique_id", node + "_" + sensor.objectId},
            {"state_topic", s.prefix + "/state"},
            {"value_template", std::string("{{ value_json.") + sensor.value + " }}"},
            {"unit_of_measurement", sensor.unit},
            {"state_class", "measurement"},
            {"availability_topic", s.prefix + "/availability"},
            {"device", device},
        };
        if (sensor.deviceClass) config["device_class"] = sensor.deviceClass;
        configs.emplace_back("homeassistant/sensor/" + node + "/" + sensor.objectId + "/config", config.dump());
    }
    // On the same device: the meter's own threshold alarm and a rise beyond chance as "unsafe",
    // a problem of the meter (its cause an attribute) as "problem".
    const auto binary = [&](const char* objectId, const char* name, const char* deviceClass, nlohmann::ordered_json extra) {
        nlohmann::ordered_json config{{"name", name}, {"unique_id", node + "_" + objectId}};
        config.update(extra);
        config["device_class"] = deviceClass;
        config["availability_topic"] = s.prefix + "/availability";
        config["device"] = device;
        configs.emplace_back("homeassistant/binary_sensor/" + node + "/" + objectId + "/config", config.dump());
    };
    binary("alarm", "Threshold alarm", "safety",
           {{"state_topic", s.prefix + "/state"}, {"value_template", "{{ 'ON' if value_json.alarm else 'OFF' }}"}});
    binary("rise", "Count rate risen", "safety", {{"state_topic", s.prefix + "/rise"}});
    binary("problem", "Meter problem", "problem",
           {{"state_topic", s.prefix + "/problem"}, {"json_attributes_topic", s.prefix + "/problem/attributes"}});
    return configs;
}

}  // namespace kestrion
