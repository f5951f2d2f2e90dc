// --mqtt: every reading to a broker, with Home Assistant discovery.
#include "exporters/mqtt/mqtt_output.h"
#include "exporters/mqtt/mqtt_topics.h"
#include "exporters/output_declaration.h"

namespace kestrion {
namespace {

MqttSettings settingsOf(const OptionValues& v, const StationRun& run) {
    MqttSettings s = mqttSettingsFor(*parseMqttUrl(optionValue(v, "mqtt")), run.device, optionValue(v, "mqtt-topic"));
    s.caFile = optionValue(v, "mqtt-ca");
    s.user = optionValue(v, "mqtt-user");
    s.password = optionValue(v, "mqtt-password");
    s.nodeId = optionValue(v, "mqtt-node-id");
    s.discovery = !optionValue(v, "discovery").empty();
    return s;
}

}  // namespace

OutputDeclaration mqttDeclaration() {
    return {
        .name = "MQTT",
        .options = {
            {.id = "mqtt", .kind = OptionKind::Text,
             .help = "Publish every reading to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]", .settingsKey = "mqttUrl"},
            {.id = "mqtt-ca", .kind = OptionKind::File,
             .help = "For mqtts: trust this CA file instead of the system's certificates", .settingsKey = "mqttCa"},
            {.id = "mqtt-topic", .kind = OptionKind::Text, .help = "Topic prefix (default kestrion/DEVICE)", .settingsKey = "mqttTopic"},
            {.id = "mqtt-node-id", .kind = OptionKind::Text,
             .help = "Home Assistant's id of this meter (default: made from the topic prefix)", .settingsKey = "mqttNodeId"},
            {.id = "mqtt-user", .kind = OptionKind::Text, .help = "User name at the broker", .settingsKey = "mqttUser"},
            {.id = "mqtt-password", .kind = OptionKind::Secret, .help = "the broker's password", .settingsKey = "mqtt-password",
             .variable = "KESTRION_MQTT_PASSWORD"},
            {.id = "discovery", .kind = OptionKind::Switch, .help = "Publish no Home Assistant discovery configs",
             .fallback = "1", .settingsKey = "mqttDiscovery"},
        },
        .check = [](const OptionValues& v, const StationRun&) {
            if (!parseMqttUrl(optionValue(v, "mqtt"))) {
                return OptionProblem{OptionProblem::Wrong, "mqtt", OptionRule::MqttUrl};
            }
            const std::string& topic = optionValue(v, "mqtt-topic");
            if (const OptionRule why = topicPrefixProblem(topic); !topic.empty() && why != OptionRule::None) {
                return OptionProblem{OptionProblem::Wrong, "mqtt-topic", why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return OpenedOutput{"MQTT", std::make_unique<MqttOutput>(settingsOf(v, run), std::move(tell)), {}};
        },
        .destination = [](const OptionValues& v, const StationRun& run) {
            return "MQTT to " + optionValue(v, "mqtt") + " under " + settingsOf(v, run).prefix + "/";
        },
    };
}

}  // namespace kestrion
