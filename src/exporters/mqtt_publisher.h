#pragma once
// Readings to an MQTT broker, with Home Assistant discovery, through libmosquitto. The
// broker may come and go: the client reconnects by itself with a growing delay, and while
// it is away only the newest few states wait; the rest are counted and told.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "exporters/outbox.h"

struct mosquitto;

namespace kestrion {

struct MqttUrl {
    bool tls = false;
    std::string host;
    int port = 0;
};

// "mqtt://host[:port]" (1883) or "mqtts://host[:port]" (8883), an IPv6 host in brackets;
// none otherwise.
std::optional<MqttUrl> parseMqttUrl(const std::string& url);

struct MqttSettings {
    MqttUrl url;
    std::string caFile;    // for mqtts: this CA instead of the system's certificates
    std::string user;
    std::string password;  // from a file or the environment, never from the command line
    std::string prefix;    // topics PREFIX/state and PREFIX/availability
    std::string deviceName;
    std::string nodeId;    // Home Assistant's device id; empty: made from the prefix
    bool discovery = true;
};

// The retained Home Assistant configs: topic and JSON payload of each sensor.
std::vector<std::pair<std::string, std::string>> discoveryConfigs(const MqttSettings& settings);

// "kestrion_ttyUSB0": letters, digits and '_' only, as topics and ids want them.
std::string topicSafe(const std::string& text);

// Why a topic prefix cannot be published under (a wildcard, a control byte, an empty level);
// empty when it can.
std::string topicPrefixProblem(const std::string& prefix);

class MqttPublisher {
public:
    // Starts connecting in the background; `tell` gets one line for each change of the link.
    MqttPublisher(MqttSettings settings, std::function<void(const std::string&)> tell);
    ~MqttPublisher();  // "offline", then disconnects
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // One state (QoS 1), or kept for the link's return when the broker is away.
    void publishState(const std::string& json);

private:
    void run();
    void waitBeforeRetry(int seconds);
    void connected(int result);
    void disconnected(int result);
    int send(const std::string& topic, const std::string& payload, bool retain, int* id = nullptr);

    MqttSettings settings_;
    std::function<void(const std::string&)> tell_;
    mosquitto* client_ = nullptr;
    std::mutex mutex_;
    bool online_ = false;
    bool toldAway_ = false;
    bool toldRefused_ = false;
    int acknowledged_ = 0;  // the message id of the broker's last acknowledgement
    std::string libraryError_;  // the library's last error line, e.g. OpenSSL's reason
    Outbox waiting_{kKeptWhileAway};
    std::atomic<bool> stopping_ = false;
    std::condition_variable wake_;
    std::thread loop_;
};

}  // namespace kestrion
