#pragma once
// The link to an MQTT broker, through libmosquitto: states published, Home Assistant's
// configs on each connection. The broker may come and go: the client reconnects by itself
// with a growing delay, and while it is away only the newest few states wait; the rest are
// counted and told.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "exporters/mqtt/mqtt_topics.h"
#include "exporters/outbox.h"
#include "monitor/monitor_output.h"

struct mosquitto;

namespace kestrion {

class MqttPublisher {
public:
    // Starts connecting in the background; `tell` gets a line for each change of the link, and
    // the broker's acknowledgements.
    MqttPublisher(MqttSettings settings, Tell tell);
    ~MqttPublisher();  // "offline", then disconnects
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // One state (QoS 1), or kept for the link's return when the broker is away.
    void publishState(const std::string& json);
    // A retained state under PREFIX/`subtopic` (whether the count rate has risen, the meter's
    // problem): sent now when the broker is there, and again at each connection.
    void publishRetained(const std::string& subtopic, const std::string& payload);

private:
    void run();
    void waitBeforeRetry(int seconds);
    void connected(int result);
    void disconnected(int result);
    std::string where() const { return settings_.url.host + ":" + std::to_string(settings_.url.port); }  // the broker
    int send(const std::string& topic, const std::string& payload, bool retain, int* id = nullptr);

    MqttSettings settings_;
    Tell tell_;
    mosquitto* client_ = nullptr;
    std::mutex mutex_;
    bool online_ = false;
    bool toldAway_ = false;
    bool toldRefused_ = false;
    int acknowledged_ = 0;  // the message id of the broker's last acknowledgement
    std::string libraryError_;  // the library's last error line, e.g. OpenSSL's reason
    std::map<std::string, std::string> retained_;  // by subtopic, the latest told
#ifdef _WIN32
    void* tlsContext_ = nullptr;  // trusting the system's roots; goes after the client
#endif
    Outbox waiting_{kKeptWhileAway};
    std::atomic<bool> stopping_ = false;
    std::condition_variable wake_;
    std::thread loop_;
};

}  // namespace kestrion
