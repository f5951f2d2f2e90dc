/*
 * Checks the pure functions behind publishing to a broker, with no connection made: the reading of
 * broker URLs, the check of topic prefixes and the discovery configs built from MqttSettings. One
 * test joins two sides that must agree, the value paths named in the configs and the JSON made
 * from a reading, so a key renamed on one side alone is caught.
 */
#include "exporters/mqtt_publisher.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../protocol/sample_reply.h"
#include "reading_json.h"

namespace kestrion {
namespace {

TEST(MqttUrl, SchemesPortsAndWhatIsRefused) {
    struct Case { const char* url; bool ok; bool tls = false; const char* host = ""; int port = 0; };
    const Case cases[] = {
        {"mqtt://broker", true, false, "broker", 1883},       {"mqtt://broker:1884", true, false, "broker", 1884},
        {"mqtts://broker.lan", true, true, "broker.lan", 8883}, {"mqtts://10.0.0.2:8884/", true, true, "10.0.0.2", 8884},
        {"http://broker", false}, {"mqtt://", false}, {"mqtt://broker:", false}, {"mqtt://broker:0", false},
        {"mqtt://broker:65536", false}, {"mqtt://broker:12x", false}, {"mqtt://user@broker", false},
        {"broker:1883", false}, {"mqtt://[::1]:1884", true, false, "::1", 1884},
        {"mqtts://[fd00::2]", true, true, "fd00::2", 8883}, {"mqtt://[::1", false}, {"mqtt://[::1]x:1", false},
    };
    for (const auto& c : cases) {
        const auto url = parseMqttUrl(c.url);
        // A wrong verdict ends the test here, so the fields below are read only from a URL that
        // was parsed.
        ASSERT_EQ(url.has_value(), c.ok) << c.url;
        if (!url) continue;
        EXPECT_EQ(url->tls, c.tls) << c.url;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
    }
}

TEST(MqttDiscovery, OneRetainedConfigPerSensorUnderTheNodeId) {
    MqttSettings s;
    s.prefix = "kestrion/ttyUSB0";
    s.deviceName = "ttyUSB0";
    const auto configs = discoveryConfigs(s);
    ASSERT_EQ(configs.size(), 7u);
    EXPECT_EQ(configs[0].first, "homeassistant/sensor/kestrion_ttyUSB0/dose_rate_uR_h/config");
    EXPECT_NE(configs[0].second.find("\"unique_id\":\"kestrion_ttyUSB0_dose_rate_uR_h\""), std::string::npos);
    // The prefix keeps its slash in the state topic, while in the node id the slash becomes an
    // underscore.
    EXPECT_NE(configs[0].second.find("\"state_topic\":\"kestrion/ttyUSB0/state\""), std::string::npos);
    EXPECT_EQ(configs[0].second.find("device_class"), std::string::npos);  // none for a dose rate
    // Each unsuitable character is replaced by one underscore of its own, so the last two, + and
    // #, give two.
    EXPECT_EQ(topicSafe("tty/USB 0+#"), "tty_USB_0__");

    // Two hosts with a meter on ttyUSB0 each are two devices when their prefixes differ.
    s.prefix = "home/attic/meter";
    EXPECT_NE(discoveryConfigs(s)[0].second.find("\"unique_id\":\"home_attic_meter_dose_rate_uR_h\""), std::string::npos);
    // A node id that is set takes the place of the one made from the prefix.
    s.nodeId = "attic";
    EXPECT_EQ(discoveryConfigs(s)[0].first, "homeassistant/sensor/attic/dose_rate_uR_h/config");
}

// Home Assistant reads each sensor from the state by the path in its template: every path
// must lead to a number in the state that a complete reading publishes.
TEST(MqttDiscovery, EverySensorsPathLeadsToANumberInTheState) {
    MqttSettings s;
    s.prefix = "kestrion/ttyUSB0";
    const auto state = readingValuesJson(readingFrom(completeReply(), std::chrono::system_clock::now(), 60));
    for (const auto& [topic, config] : discoveryConfigs(s)) {
        const std::string value = nlohmann::json::parse(config)["value_template"];
        // The opening text is 14 characters long and the closing " }}" is 3, which is what the
        // substr below cuts away to leave the bare path.
        ASSERT_EQ(value.rfind("{{ value_json.", 0), 0u) << value;
        std::string path = value.substr(14, value.size() - 14 - 3);
        nlohmann::ordered_json at = state;
        // Walks the path one key at a time. For "a.b", of size 3, the dots are taken at 1 and then
        // at 3, the end standing in for a missing dot. The start then becomes 4 and the loop
        // stops.
        for (std::size_t start = 0; start <= path.size();) {
            const auto dot = std::min(path.find('.', start), path.size());
            const std::string key = path.substr(start, dot - start);
            // Must come before the lookup, since operator[] on a non-const object would add a
            // missing key as null instead of failing.
            ASSERT_TRUE(at.is_object() && at.contains(key)) << topic << ": no " << key << " in " << value;
            at = at[key];
            start = dot + 1;
        }
        EXPECT_TRUE(at.is_number()) << topic << ": " << value << " is " << at.dump();
    }
}

TEST(MqttTopic, PrefixesThatCannotBePublishedUnder) {
    for (const std::string bad : {"home/+/meter", "home/#", "a\x01b", "", "/home", "home/", "home//meter", "home/\xff"}) {
        EXPECT_FALSE(topicPrefixProblem(bad).empty()) << bad;
    }
    for (const std::string good : {"kestrion/ttyUSB0", "home/attic meter", "дом/счётчик"}) EXPECT_EQ(topicPrefixProblem(good), "") << good;
}

}  // namespace
}  // namespace kestrion
