// --mqtt: every reading to a broker, with Home Assistant discovery.
#include <iostream>

#include "exporters/mqtt_output.h"
#include "cli/monitor_options/output_kinds.h"
#include "cli/monitor_options/secrets.h"

namespace kestrion::cli {
namespace {

// The options only fill fields; open() gathers them into one MqttSettings and hands it to an
// MqttOutput. destination_ is set late in open(), so destinations() names nothing when --mqtt was
// absent or the password could not be read.
class MqttKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--mqtt", url_, "Publish every reading to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]")
            ->check([](const std::string& url) {
                return parseMqttUrl(url) ? std::string() : "--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
            });
        verb.add_option("--mqtt-ca", ca_, "For mqtts: trust this CA file instead of the system's certificates")
            ->check(CLI::ExistingFile);
        verb.add_option("--mqtt-topic", topic_, "Topic prefix (default kestrion/DEVICE)")->check(topicPrefixProblem);
        verb.add_option("--mqtt-node-id", nodeId_, "Home Assistant's id of this meter (default: made from the topic prefix)");
        verb.add_option("--mqtt-user", user_, "User name at the broker");
        addSecretOptions(verb, "--mqtt-password", passwordFile_, "the broker's password", "KESTRION_MQTT_PASSWORD");
        verb.add_flag("--no-discovery", noDiscovery_, "Publish no Home Assistant discovery configs");
    }
    bool open(const MonitorRun& run, MonitorOutputs& outputs) override {
        if (url_.empty()) return true;
        // Dereferenced without a test because the check on --mqtt has refused every URL that
        // parseMqttUrl cannot read.
        MqttSettings s = mqttSettingsFor(*parseMqttUrl(url_), run.target.deviceName(), topic_);
        s.caFile = ca_;
        s.user = user_;
        // With neither a file nor the variable set this is an empty password, not a failure. None
        // comes only from a named file, so passwordFile_ is never empty in the message below.
        const auto password = readSecret(passwordFile_, "KESTRION_MQTT_PASSWORD");
        if (!password) {
            std::cerr << "kestrion-cli: cannot read the password from " << passwordFile_ << '\n';
            return false;
        }
        s.password = *password;
        s.nodeId = nodeId_;
        s.discovery = !noDiscovery_;
        // Has to come before s is moved into the output on the next line, since s.prefix cannot be
        // relied on after that.
        destination_ = "MQTT to " + url_ + " under " + s.prefix + "/";
        outputs.push_back(std::make_unique<MqttOutput>(std::move(s), tellOnStandardError));
        return true;
    }
    std::vector<std::string> destinations() const override {
        return destination_.empty() ? std::vector<std::string>() : std::vector<std::string>{destination_};
    }

private:
    std::string url_, ca_, topic_, nodeId_, user_, passwordFile_;
    std::string destination_;  // once open
    bool noDiscovery_ = false;
};

}  // namespace

std::unique_ptr<OutputKind> mqttKind() { return std::make_unique<MqttKind>(); }

}  // namespace kestrion::cli
