// The catalogue: each option's kind and range, each output's own check, and the opening of
// what was chosen, as both front ends rely on them.
#include "exporters/output_catalogue.h"

#include <gtest/gtest.h>

#include "exporters/influx/influx_words.h"
#include "exporters/maps/map_words.h"
#include "exporters/mqtt/mqtt_words.h"

namespace kestrion {
namespace {

// Starts from the fallbacks, so a case lists only the options it changes and every other option
// still has a value.
OptionValues with(std::initializer_list<std::pair<const std::string, std::string>> given) {
    OptionValues values = fallbackValues();
    for (const auto& [id, value] : given) values[id] = value;
    return values;
}

TEST(OutputCatalogue, NumbersAreReadAsTypedInEitherNotation) {
    // A comma and a point both serve as the decimal sign.
    EXPECT_EQ(optionNumber("50,11"), 50.11);
    EXPECT_EQ(optionNumber("-8.68"), -8.68);
    // The whole text has to be one finite decimal number: an exponent without digits, a second
    // comma, a leading space and hex are refused, not read in part.
    for (const char* text : {"", "8.6E", "1,2,3", "nan", "inf", " 5", "0x10"}) EXPECT_EQ(optionNumber(text), std::nullopt) << text;
}

TEST(OutputCatalogue, EachOptionOnceAndEveryOneHasAFallback) {
    const auto options = catalogueOptions();
    OptionValues values = fallbackValues();
    // The map can hold an id once only, so an option listed twice would make the list longer than
    // the map.
    EXPECT_EQ(values.size(), options.size());  // the maps' shared options appear once
    EXPECT_EQ(values.at("upload-every"), "60");
    EXPECT_EQ(values.at("discovery"), "1");
    // Fallbacks alone must choose nothing, or an output would be opened that nobody asked for.
    for (const auto& output : outputCatalogue()) EXPECT_FALSE(isChosen(output, values)) << output.name;
}

TEST(OutputCatalogue, TheFirstProblemNamesItsOption) {
    struct Case {
        const char* what;
        OptionValues values;
        bool trial;
        OptionProblem::Kind kind;
        const char* id;
        OptionRule rule = OptionRule::None;
        const OutputWords* ownRule = nullptr;  // the output's own, instead
    };
    const Case cases[] = {
        {"nothing chosen", with({}), false, OptionProblem::None, ""},
        {"a listen address without a port", with({{"listen", "localhost"}}), false, OptionProblem::Wrong, "listen",
         OptionRule::HostPort},
        {"a wildcard topic", with({{"mqtt", "mqtt://b"}, {"mqtt-topic", "a/#"}}), false, OptionProblem::Wrong, "mqtt-topic",
         {}, &kTopicWildcard},
        {"a CA file that is not there", with({{"mqtt", "mqtts://b"}, {"mqtt-ca", "/no/such.pem"}}), false,
         OptionProblem::Wrong, "mqtt-ca", OptionRule::NoSuchFile},
        {"radmon without its password", with({{"radmon", "1"}, {"radmon-user", "u"}}), false, OptionProblem::Missing,
         "radmon-password"},
        {"Safecast without a place", with({{"safecast", "1"}, {"safecast-key", "k"}}), false, OptionProblem::Missing,
         "latitude"},
        {"a latitude off the globe", with({{"safecast", "1"}, {"safecast-key", "k"}, {"latitude", "90.5"}, {"longitude", "0"}}),
         false, OptionProblem::OutOfRange, "latitude"},
        {"a period of 45.5 seconds", with({{"gmcmap", "1"}, {"gmcmap-account", "1"}, {"gmcmap-counter", "2"},
                                           {"upload-every", "45.5"}}),
         false,
         OptionProblem::OutOfRange, "upload-every"},
        {"a mirror with a query", with({{"gmcmap", "1"}, {"gmcmap-account", "1"}, {"gmcmap-counter", "2"},
                                        {"gmcmap-url", "http://m/?x=1"}}),
         false, OptionProblem::Wrong, "gmcmap-url", {}, &kMirrorQuery},
        {"a short period", with({{"gmcmap", "1"}, {"gmcmap-account", "1"}, {"gmcmap-counter", "2"}, {"upload-every", "5"}}),
         false, OptionProblem::Wrong, "upload-every", {}, &kUploadTooOften},
        {"a short period in a trial", with({{"gmcmap", "1"}, {"gmcmap-account", "1"}, {"gmcmap-counter", "2"}, {"upload-every", "5"}}),
         true, OptionProblem::None, ""},
        {"an alert level of nothing", with({{"notify", "http://n/t"}, {"notify-above", "0"}}), false,
         OptionProblem::OutOfRange, "notify-above"},
        {"an InfluxDB URL with a password", with({{"influx", "http://h:8086/write?db=k&p=secret"}}), false,
         OptionProblem::Wrong, "influx", {}, &kInfluxPassword},
    };
    for (const auto& c : cases) {
        const CatalogueProblem found = firstProblem(c.values, {"/dev/ttyUSB0", 10, c.trial});
        EXPECT_EQ(found.problem.kind, c.kind) << c.what;
        EXPECT_EQ(found.problem.id, c.id) << c.what;
        EXPECT_EQ(found.output == nullptr, c.kind == OptionProblem::None) << c.what;
        EXPECT_EQ(found.problem.rule, c.rule) << c.what;
        EXPECT_EQ(found.problem.ownRule, c.ownRule) << c.what;
        for (const auto& option : found.output ? found.output->options : std::vector<OutputOption>{}) {
            if (option.id != c.id) continue;
            EXPECT_EQ(describeOptionProblem(found.problem, option).find("secret"), std::string::npos) << c.what;
        }
    }
}

// Saved choices that went stale are told at the start, by the output's name, not opened.
TEST(OutputCatalogue, OpensOnlyWhatPassesItsCheck) {
    const auto values = with({{"mqtt", "http://not-a-broker"}, {"gmcmap", "1"}});
    std::vector<std::string> told;
    const auto opened = openChosen(values, {"/dev/ttyUSB0", 10, false}, [&](const std::string& name) {
        told.push_back(name);
        return Tell();
    });
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "MQTT");
    EXPECT_EQ(opened[0].output, nullptr);
    EXPECT_EQ(describeStartFailure(opened[0].failure), "mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]");
    EXPECT_EQ(opened[1].name, "gmcmap.com");
    EXPECT_EQ(describeStartFailure(opened[1].failure), "gmcmap-account is needed");
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace kestrion
