#include "exporters/mqtt/mqtt_topics.h"
#include "exporters/mqtt/mqtt_words.h"

#include <algorithm>

#include <mosquitto.h>

#include "exporters/network_address.h"
#include "serial/port_names.h"

namespace kestrion {

std::optional<MqttUrl> parseMqttUrl(const std::string& text) {
    const auto url = parseUrl(text, {{"mqtt", 1883}, {"mqtts", 8883}});
    if (!url || !url->path.empty() || !url->query.empty()) return std::nullopt;
    return MqttUrl{url->scheme == "mqtts", url->server.host, url->server.port};
}

const OutputWords* topicPrefixProblem(const std::string& prefix) {
    if (prefix.find_first_of("+#") != std::string::npos) return &kTopicWildcard;
    if (std::any_of(prefix.begin(), prefix.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return &kTopicControl;
    }
    if (mosquitto_validate_utf8(prefix.c_str(), static_cast<int>(prefix.size())) != MOSQ_ERR_SUCCESS) {
        return &kTopicNotUtf8;
    }
    if (prefix.empty() || prefix.front() == '/' || prefix.back() == '/' || prefix.find("//") != std::string::npos) {
        return &kTopicEmptyLevel;
    }
    return {};
}

MqttSettings mqttSettingsFor(const MqttUrl& url, const std::string& device, const std::string& prefix) {
    MqttSettings s;
    s.url = url;
    s.deviceName = topicSafe(portName(device));
    s.prefix = prefix.empty() ? "kestrion/" + s.deviceName : prefix;
    return s;
}

std::string topicSafe(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += plain ? c : '_';
    }
    return out;
}

}  // namespace kestrion
