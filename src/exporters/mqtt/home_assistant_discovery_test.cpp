// Home Assistant's discovery configs: one per sensor under the node id, each reading its
// value from the published state.
#include "exporters/mqtt/home_assistant_discovery.h"

#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "tests/protocol/sample_reply.h"
#include "exporters/reading_json.h"

namespace kestrion {
namespace {

TEST(MqttDiscovery, OneRetainedConfigPerSensorUnderTheNodeId) {
    MqttSettings s;
    s.prefix = "kestrion/ttyUSB0";
    s.deviceName = "ttyUSB0";
    const auto configs = discoveryConfigs(s);
    ASSERT_EQ(configs.size(), 11u);
    EXPECT_EQ(configs[0].first, "homeassistant/sensor/kestrion_ttyUSB0/dose_rate_uR_h/config");
    EXPECT_NE(configs[0].second.find("\"unique_id\":\"kestrion_ttyUSB0_dose_rate_uR_h\""), std::string::npos);
    EXPECT_NE(configs[0].second.find("\"state_topic\":\"kestrion/ttyUSB0/state\""), std::string::npos);
    EXPECT_EQ(configs[0].second.find("device_class"), std::string::npos);  // none for a dose rate
    EXPECT_EQ(topicSafe("tty/USB 0+#"), "tty_USB_0__");
    // The alarm, a rise and a problem are binary sensors of the same device; the rise and the
    // problem are ON or OFF on topics of their own, the problem's cause an attribute.
    const auto sensor = nlohmann::json::parse(configs[0].second);
    const char* binaries[][3] = {{"alarm", "kestrion/ttyUSB0/state", "safety"},
                                 {"rise", "kestrion/ttyUSB0/rise", "safety"},
                                 {"problem", "kestrion/ttyUSB0/problem", "problem"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [id, topic, deviceClass] = binaries[i];
        EXPECT_EQ(configs[8 + i].first, std::string("homeassistant/binary_sensor/kestrion_ttyUSB0/") + id + "/config");
        const auto binary = nlohmann::json::parse(configs[8 + i].second);
        EXPECT_EQ(binary["state_topic"], topic);
        EXPECT_EQ(binary["device_class"], deviceClass);
        EXPECT_EQ(binary["device"], sensor["device"]);
        EXPECT_EQ(binary["availability_topic"], sensor["availability_topic"]);
    }
    EXPECT_EQ(nlohmann::json::parse(configs[10].second)["json_attributes_topic"], "kestrion/ttyUSB0/problem/attributes");

    // Two hosts with a meter on ttyUSB0 each are two devices when their prefixes differ.
    s.prefix = "home/attic/meter";
    EXPECT_NE(discoveryConfigs(s)[0].second.find("\"unique_id\":\"home_attic_meter_dose_rate_uR_h\""), std::string::npos);
    s.nodeId = "attic";
    EXPECT_EQ(discoveryConfigs(s)[0].first, "homeassistant/sensor/attic/dose_rate_uR_h/config");
}

// Prefixes that differ are different devices, while the ids that earlier versions gave stay
// as they were wherever only the levels' '/' had to be replaced.
TEST(MqttDiscovery, NodeIdsOfDifferentPrefixesNeverCollide) {
    struct Case {
        const char* prefix;
        const char* id;  // nullptr: the safe form and a hash
    };
    const Case cases[] = {
        {"kestrion/ttyUSB0", "kestrion_ttyUSB0"},
        {"home_1", "home_1"},
        {"home/attic/meter", "home_attic_meter"},
        {"home-1", nullptr},
        {"home.1", nullptr},
        {"kestrion/\xd0\xb4\xd0\xb0\xd1\x87\xd0\xb0", nullptr},  // дача
        {"kestrion/\xd0\xb1\xd0\xb0\xd0\xbd\xd1\x8f", nullptr},  // баня
    };
    std::set<std::string> ids;
    for (const auto& c : cases) {
        const std::string id = homeAssistantNodeId(c.prefix);
        if (c.id) {
            EXPECT_EQ(id, c.id);
        } else {
            EXPECT_EQ(id.rfind(topicSafe(c.prefix) + "_", 0), 0u) << id;
            EXPECT_EQ(id.size(), topicSafe(c.prefix).size() + 9) << id;
        }
        EXPECT_TRUE(ids.insert(id).second) << c.prefix << " shares " << id;
    }
}

// Home Assistant reads each sensor from the state by the path in its template: every path
// must lead to a number in the state that a complete reading (with a valid clock) publishes,
// and the alarm to a truth.
TEST(MqttDiscovery, EverySensorsPathLeadsToANumberInTheState) {
    MqttSettings s;
    s.prefix = "kestrion/ttyUSB0";
    auto fields = sampleFields();
    fields[7] = "07";  // the clock's hour, in two digits as a meter sends it
    const auto state = readingJson(readingFrom(completeReply(fields), std::chrono::system_clock::now(), 60));
    EXPECT_EQ(state["alarm"], false);  // 15 µR/h under a threshold of 45
    for (const auto& [topic, config] : discoveryConfigs(s)) {
        if (topic.rfind("homeassistant/sensor/", 0) != 0) continue;  // a binary sensor has a topic of its own
        const std::string value = nlohmann::json::parse(config)["value_template"];
        ASSERT_EQ(value.rfind("{{ value_json.", 0), 0u) << value;
        std::string path = value.substr(14, value.size() - 14 - 3);
        nlohmann::ordered_json at = state;
        for (std::size_t start = 0; start <= path.size();) {
            const auto dot = std::min(path.find('.', start), path.size());
            const std::string key = path.substr(start, dot - start);
            ASSERT_TRUE(at.is_object() && at.contains(key)) << topic << ": no " << key << " in " << value;
            at = at[key];
            start = dot + 1;
        }
        EXPECT_TRUE(at.is_number()) << topic << ": " << value << " is " << at.dump();
    }
}

}  // namespace
}  // namespace kestrion
