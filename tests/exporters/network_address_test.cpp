// One reading of HOST:PORT and of URLs, for --listen, MQTT brokers and web services.
#include "exporters/network_address.h"

#include <gtest/gtest.h>

#include "exporters/http_courier.h"

namespace kestrion {
namespace {

TEST(NetworkAddress, HostAndPortWithIPv6InBrackets) {
    struct Case { const char* text; int defaultPort; const char* host; int port; };  // host "" for refused
    // A default port of 0 means that the text must bring its own. The default serves only a text
    // with no colon for a port: "host:" is refused even with 80 to fall back on.
    const Case cases[] = {
        {"127.0.0.1:9632", 0, "127.0.0.1", 9632}, {"[::1]:9632", 0, "::1", 9632}, {"meter.lan:1", 0, "meter.lan", 1},
        {"meter.lan", 1883, "meter.lan", 1883},   {"[fd00::2]", 8883, "fd00::2", 8883},
        {"meter.lan", 0, "", 0},          // no port, and none by default
        {"::1:9632", 0, "", 0},           // IPv6 without its brackets
        {"[::1]9632", 0, "", 0},          {"[::1", 0, "", 0}, {"[]:1", 0, "", 0}, {":9632", 0, "", 0},
        {"host:", 0, "", 0},              {"host:", 80, "", 0}, {"[::1]:", 80, "", 0},
        {"host:0", 0, "", 0},             {"host:65536", 0, "", 0}, {"host:12x", 0, "", 0}, {"host:+80", 0, "", 0},
        {"user@host:1", 0, "", 0},        {"a b:1", 0, "", 0}, {"a/b:1", 0, "", 0}, {"a\tb:1", 0, "", 0},
    };
    for (const auto& c : cases) {
        const auto got = parseHostPort(c.text, c.defaultPort);
        // Ends the test on a wrong verdict, before a missing result could be read.
        ASSERT_EQ(got.has_value(), *c.host != '\0') << c.text;
        if (!got) continue;
        EXPECT_EQ(got->host, c.host) << c.text;
        EXPECT_EQ(got->port, c.port) << c.text;
    }
}

TEST(NetworkAddress, UrlsOfTheSchemesAsked) {
    const std::map<std::string, int> http = {{"http", 80}, {"https", 443}};
    const auto url = parseUrl("https://[::1]:8086/a/b/?db=x&y=z", http);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->server.host, "::1");
    EXPECT_EQ(url->server.port, 8086);
    EXPECT_EQ(url->path, "/a/b");
    EXPECT_EQ(url->query, "db=x&y=z");
    EXPECT_EQ(parseUrl("http://radmon.org", http)->server.port, 80);
    for (const char* refused : {"ftp://h/", "http://", "http://u@h/", "http://h/#x", "h:80/", "http//h"}) {
        EXPECT_FALSE(parseUrl(refused, http)) << refused;
    }

    // What the web services' options take, each refusal with its reason.
    for (const char* taken : {"https://ntfy.sh/topic", "http://127.0.0.1:8080", "http://[::1]:8080/mirror/"}) {
        EXPECT_EQ(httpUrlProblem(taken), OptionRule::None) << taken;
    }
    for (const char* refused : {"ntfy.sh/topic", "http://h?x=1", "http://u:p@h/", "http://h/a b", "http://[::1/"}) {
        EXPECT_NE(httpUrlProblem(refused), OptionRule::None) << refused;
    }
}

}  // namespace
}  // namespace kestrion
