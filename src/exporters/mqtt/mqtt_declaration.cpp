// --mqtt: every reading to a broker, with Home Assistant discovery.
#include "exporters/mqtt/mqtt_output.h"
#include "exporters/mqtt/mqtt_words.h"
#include "exporters/mqtt/mqtt_topics.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

// Dereferences the parsed URL without a test, so it may run only on values that passed check
// below. Both open and destination build their settings here, which keeps them in agreement.
MqttSettings settingsOf(const OptionValues& v, const StationRun& run) {
    MqttSettings s = mqttSettingsFor(*parseMqttUrl(optionValue(v, "mqtt")), run.device, optionValue(v, "mqtt-topic"));
    s.caFile = optionValue(v, "mqtt-ca");
    s.user = optionValue(v, "mqtt-user");
    s.password = optionValue(v, "mqtt-password");
    s.nodeId = optionValue(v, "mqtt-node-id");
    // Any non-empty text means on, the fallback "1" declared below included; only an empty value
    // turns discovery off.
    s.discovery = !optionValue(v, "discovery").empty();
    return s;
}

}  // namespace

OutputDeclaration mqttDeclaration() {
    return {
        .name = "MQTT",
        .options = {
            {.id = "mqtt", .kind = OptionKind::Text,
             .help = "Publish every reading to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]", .settingsKey = "mqttUrl",
             .label = {"Адрес брокера:"_cp1251, "Broker address:"_cp1251},
             .hint = {"mqtt://HOST[:PORT] или mqtts://HOST[:PORT]"_cp1251, "mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"_cp1251},
             .example = "mqtts://broker.local:8883"},
            {.id = "mqtt-user", .kind = OptionKind::Text, .help = "User name at the broker", .settingsKey = "mqttUser",
             .label = {"Пользователь:"_cp1251, "User:"_cp1251}, .example = "meter"},
            {.id = "mqtt-password", .kind = OptionKind::Secret, .help = "the broker's password", .settingsKey = "mqtt-password",
             .variable = "KESTRION_MQTT_PASSWORD", .label = {"Пароль:"_cp1251, "Password:"_cp1251}},
            {.id = "mqtt-ca", .kind = OptionKind::File,
             .help = "For mqtts: trust this CA file instead of the system's certificates", .settingsKey = "mqttCa",
             .label = {"Файл CA (для mqtts):"_cp1251, "CA file (for mqtts):"_cp1251}, .hint = {"системные сертификаты"_cp1251, "system certificates"_cp1251}},
            {.id = "mqtt-topic", .kind = OptionKind::Text, .help = "Topic prefix (default kestrion/DEVICE)", .settingsKey = "mqttTopic",
             .label = {"Префикс темы:"_cp1251, "Topic prefix:"_cp1251}, .hint = {"kestrion/ПОРТ"_cp1251, "kestrion/PORT"_cp1251},
             .example = "home/kestrion"},
            {.id = "mqtt-node-id", .kind = OptionKind::Text,
             .help = "Home Assistant's id of this meter (default: made from the topic prefix)", .settingsKey = "mqttNodeId",
             .label = {"Идентификатор узла:"_cp1251, "Node ID:"_cp1251}, .hint = {"из префикса темы"_cp1251, "from the topic prefix"_cp1251},
             .example = "attic"},
            {.id = "discovery", .kind = OptionKind::Switch, .help = "Publish no Home Assistant discovery configs",
             .fallback = "1", .settingsKey = "mqttDiscovery",
             .label = {"Обнаружение Home Assistant"_cp1251, "Home Assistant discovery"_cp1251}},
        },
        .check = [](const OptionValues& v, const StationRun&) {
            if (!parseMqttUrl(optionValue(v, "mqtt"))) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "mqtt", .ownRule = &kMqttUrl};
            }
            const std::string& topic = optionValue(v, "mqtt-topic");
            if (const OutputWords* why = topicPrefixProblem(topic); !topic.empty() && why) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "mqtt-topic", .ownRule = why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return OpenedOutput{"MQTT", std::make_unique<MqttOutput>(settingsOf(v, run), std::move(tell)), {}};
        },
        .destination = [](const OptionValues& v, const StationRun& run) {
            return "MQTT to " + optionValue(v, "mqtt") + " under " + settingsOf(v, run).prefix + "/";
        },
        .tab = "mqtt",
        .tabTitle = {"MQTT"_cp1251, "MQTT"_cp1251},
        .group = {"Публиковать каждое показание брокеру MQTT"_cp1251, "Publish every reading to an MQTT broker"_cp1251},
    };
}

}  // namespace kestrion
