#include "exporters/mqtt/mqtt_publisher.h"
#include "exporters/mqtt/mqtt_words.h"

#include <algorithm>

#include <mosquitto.h>

#include "exporters/mqtt/home_assistant_discovery.h"
#ifdef _WIN32
#include "exporters/windows_trust.h"
#endif

namespace kestrion {
namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr int kQos = 1;

// One library-wide set-up for the whole program.
struct Library {
    Library() { mosquitto_lib_init(); }
    ~Library() { mosquitto_lib_cleanup(); }
};

}  // namespace

MqttPublisher::MqttPublisher(MqttSettings settings, Tell tell)
    : settings_(std::move(settings)), tell_(std::move(tell)) {
    static Library library;
    client_ = mosquitto_new(nullptr, true, this);
    if (!client_) {
        tell_({.state = OutputNews::State::Refused, .words = &kMqttNoClient});
        return;
    }
    mosquitto_threaded_set(client_, true);
    mosquitto_connect_callback_set(client_, [](mosquitto*, void* self, int rc) { static_cast<MqttPublisher*>(self)->connected(rc); });
    mosquitto_disconnect_callback_set(client_, [](mosquitto*, void* self, int rc) { static_cast<MqttPublisher*>(self)->disconnected(rc); });
    mosquitto_publish_callback_set(client_, [](mosquitto*, void* self, int id) {
        auto* publisher = static_cast<MqttPublisher*>(self);
        {
            std::lock_guard lock(publisher->mutex_);
            publisher->acknowledged_ = id;
        }
        publisher->wake_.notify_all();
        publisher->tell_({});
    });
    // The library says why TLS failed (OpenSSL's reason) only in its log.
    mosquitto_log_callback_set(client_, [](mosquitto*, void* self, int level, const char* line) {
        if (level != MOSQ_LOG_ERR) return;
        auto* publisher = static_cast<MqttPublisher*>(self);
        std::lock_guard lock(publisher->mutex_);
        publisher->libraryError_ = line;
    });
    if (!settings_.user.empty()) mosquitto_username_pw_set(client_, settings_.user.c_str(), settings_.password.c_str());
    const std::string availability = settings_.prefix + "/availability";
    int rc = mosquitto_will_set(client_, availability.c_str(), 7, "offline", kQos, true);
    if (rc != MOSQ_ERR_SUCCESS) {
        tell_({.words = &kMqttNoLastWill, .cause = mosquitto_strerror(rc)});
    }
    if (settings_.url.tls) {
#ifdef _WIN32
        rc = trustOnWindows(client_, settings_.url.host, settings_.caFile, &tlsContext_) ? MOSQ_ERR_SUCCESS : MOSQ_ERR_TLS;
#else
        const char* caFile = settings_.caFile.empty() ? nullptr : settings_.caFile.c_str();
        rc = mosquitto_tls_set(client_, caFile, caFile ? nullptr : "/etc/ssl/certs", nullptr, nullptr, nullptr);
#endif
        if (rc != MOSQ_ERR_SUCCESS) {
            tell_({.state = OutputNews::State::Refused, .words = &kMqttTls, .cause = mosquitto_strerror(rc)});
        }
    }
    rc = mosquitto_connect_async(client_, settings_.url.host.c_str(), settings_.url.port, kKeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) disconnected(rc);
    loop_ = std::thread([this] { run(); });
}

MqttPublisher::~MqttPublisher() {
    if (!client_) return;
    bool online;
    {
        std::lock_guard lock(mutex_);
        online = online_;
    }
    // The clean goodbye: "offline" once, then a disconnect, so the broker keeps the will to itself.
    // The broker's acknowledgement is awaited first: closing with it unread resets the connection,
    // the disconnect is lost, and the broker sends the will as a second "offline".
    if (online) {
        int id = 0;
        if (send(settings_.prefix + "/availability", "offline", true, &id) == MOSQ_ERR_SUCCESS) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::seconds(2), [&] { return acknowledged_ == id || !online_; });
        }
    }
    mosquitto_disconnect(client_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    loop_.join();
    mosquitto_destroy(client_);
#ifdef _WIN32
    if (tlsContext_) freeWindowsTrust(tlsContext_);
#endif
}

// Our own loop rather than the library's: that one ends for good on a TLS or name-lookup
// failure, and such a broker would never be tried again.
void MqttPublisher::run() {
    constexpr int kTurnMilliseconds = 200;
    constexpr int kTurnsToSayGoodbye = 10;
    int delay = 1;  // seconds before the next try; 1, 2, 4 ... up to 60
    int goodbyeTurns = 0;
    while (true) {
        const int rc = mosquitto_loop(client_, kTurnMilliseconds, 1);
        if (stopping_) {
            if (rc != MOSQ_ERR_SUCCESS || ++goodbyeTurns > kTurnsToSayGoodbye) return;
            continue;
        }
        if (rc == MOSQ_ERR_SUCCESS) {
            std::lock_guard lock(mutex_);
            if (online_) delay = 1;
            continue;
        }
        disconnected(rc);
        waitBeforeRetry(delay);
        delay = std::min(delay * 2, 60);
        if (stopping_) return;
        const int again = mosquitto_reconnect_async(client_);
        if (again != MOSQ_ERR_SUCCESS) disconnected(again);
    }
}

void MqttPublisher::waitBeforeRetry(int seconds) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_.load(); });
}

int MqttPublisher::send(const std::string& topic, const std::string& payload, bool retain, int* id) {
    return mosquitto_publish(client_, id, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos, retain);
}

void MqttPublisher::connected(int result) {
    if (result != 0) {
        disconnected(result);
        return;
    }
    send(settings_.prefix + "/availability", "online", true);
    if (settings_.discovery) {
        for (const auto& [topic, config] : discoveryConfigs(settings_)) send(topic, config, true);
    }
    std::deque<std::string> waiting;
    std::size_t dropped;
    std::map<std::string, std::string> retained;
    {
        std::lock_guard lock(mutex_);
        retained = retained_;
        online_ = true;
        toldAway_ = false;
        libraryError_.clear();
        waiting = waiting_.takeAll();
        dropped = waiting_.takeDropped();
    }
    for (const auto& state : waiting) send(settings_.prefix + "/state", state, false);
    for (const auto& [subtopic, payload] : retained) send(settings_.prefix + "/" + subtopic, payload, true);
    tell_({.words = &kMqttConnected, .where = where(), .count = dropped});
}

void MqttPublisher::disconnected(int result) {
    std::string why;
    // A wrong user or password, or no right to connect: trying again will not mend it.
    const bool refused = result == 4 || result == 5;  // the broker's CONNACK codes
    {
        std::lock_guard lock(mutex_);
        online_ = false;
        if (toldAway_ || result == MOSQ_ERR_SUCCESS) return;  // success: the disconnect we asked for
        toldAway_ = true;
        // The connect callback's codes are the broker's refusals; the others are the library's.
        why = result > 0 && result < 6 ? mosquitto_connack_string(result) : mosquitto_strerror(result);
        if (result == MOSQ_ERR_TLS && !libraryError_.empty()) {
            // "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed"
            // (Appended piece by piece: GCC 12 warns wrongly of an overlapping copy in " " + text.)
            why += ' ';
            why += libraryError_.substr(libraryError_.find(": ") == std::string::npos ? 0 : libraryError_.find(": ") + 2);
        }
    }
    tell_({.state = refused ? OutputNews::State::Refused : OutputNews::State::Failing,
           .words = refused ? &kMqttRefused : &kMqttNoLink,
           .where = where(),
           .cause = why});
}

void MqttPublisher::publishRetained(const std::string& subtopic, const std::string& payload) {
    std::unique_lock lock(mutex_);
    retained_[subtopic] = payload;
    if (!online_) return;  // sent at the connection
    lock.unlock();
    send(settings_.prefix + "/" + subtopic, payload, true);
}

void MqttPublisher::publishState(const std::string& json) {
    std::unique_lock lock(mutex_);
    if (!online_) {
        waiting_.add(json);
        return;
    }
    lock.unlock();
    const int rc = send(settings_.prefix + "/state", json, false);
    if (rc == MOSQ_ERR_SUCCESS) return;
    lock.lock();
    if (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST) {
        waiting_.add(json);  // the link went just now; the loop will tell it
        return;
    }
    if (std::exchange(toldRefused_, true)) return;
    lock.unlock();
    tell_({.state = OutputNews::State::Failing, .words = &kMqttStateDropped, .cause = mosquitto_strerror(rc)});
}

}  // namespace kestrion
