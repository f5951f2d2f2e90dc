/*
 * Publishes each good reading as a JSON state to an MQTT broker. openMqttPublisher turns the
 * options into the publisher's settings, and the output then hands it one state per reading. The
 * URL must have passed mqttUrlProblem, because the opening uses the parsed result untested.
 */
#include "monitor_outputs/mqtt_output.h"

#include <iostream>

#include "exporters/mqtt_publisher.h"
#include "monitor_outputs/secrets.h"
#include "reading_json.h"

namespace kestrion::cli {
namespace {

class MqttOutput final : public MonitorOutput {
public:
    explicit MqttOutput(MqttSettings settings)
        : publisher_(std::move(settings), [](const std::string& line) { std::cerr << "kestrion-cli: " << line << '\n'; }) {}

    void taken(const Reading& reading) override {
        // An ordered object keeps its keys as inserted, so the time stays in front of the values.
        nlohmann::ordered_json state{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
        state.update(readingValuesJson(reading));
        state["up"] = true;
        publisher_.publishState(state.dump());
    }
    void missed(const std::string&) override {}  // no state at all, so no sensor drops to zero

private:
    MqttPublisher publisher_;
};

}  // namespace

std::string mqttUrlProblem(const std::string& url) {
    return parseMqttUrl(url) ? std::string() : "--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
}

std::string mqttTopicProblem(const std::string& prefix) { return topicPrefixProblem(prefix); }

bool openMqttPublisher(const MonitorOptions& o, MonitorOutputs& outputs) {
    if (o.mqtt.empty()) return true;
    MqttSettings s;
    s.url = *parseMqttUrl(o.mqtt);
    s.caFile = o.mqttCa;
    s.user = o.mqttUser;
    const auto password = readSecret(o.mqttPasswordFile, "KESTRION_MQTT_PASSWORD");
    // Only an unreadable password is an error; an empty one goes into the settings as it is.
    if (!password) {
        std::cerr << "kestrion-cli: cannot read the password from " << o.mqttPasswordFile << '\n';
        return false;
    }
    s.password = *password;
    const std::string device = o.target.deviceName();
    // Keeps what follows the last slash or backslash: "/dev/ttyUSB0" gives "ttyUSB0". Without
    // either, npos + 1 wraps to 0 and the whole name stays.
    s.deviceName = topicSafe(device.substr(device.find_last_of("/\\") + 1));
    s.prefix = o.mqttTopic.empty() ? "kestrion/" + s.deviceName : o.mqttTopic;
    s.nodeId = o.mqttNodeId;
    s.discovery = !o.noDiscovery;
    outputs.push_back(std::make_unique<MqttOutput>(std::move(s)));
    return true;
}

}  // namespace kestrion::cli
