// Broker URLs and topic prefixes: what --mqtt and --mqtt-topic take.
#include "exporters/mqtt/mqtt_topics.h"

#include <gtest/gtest.h>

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
        ASSERT_EQ(url.has_value(), c.ok) << c.url;
        if (!url) continue;
        EXPECT_EQ(url->tls, c.tls) << c.url;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
    }
}

TEST(MqttTopic, PrefixesThatCannotBePublishedUnder) {
    for (const std::string bad : {"home/+/meter", "home/#", "a\x01b", "", "/home", "home/", "home//meter", "home/\xff"}) {
        EXPECT_NE(topicPrefixProblem(bad), nullptr) << bad;
    }
    for (const std::string good : {"kestrion/ttyUSB0", "home/attic meter", "дом/счётчик"}) EXPECT_EQ(topicPrefixProblem(good), nullptr) << good;
}

}  // namespace
}  // namespace kestrion
