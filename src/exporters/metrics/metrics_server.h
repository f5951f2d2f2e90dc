#pragma once
// GET /metrics over HTTP for Prometheus, and the station's own page (/, /page.css, /page.js)
// with what it reads (/api/now, /api/history). It serves the latest of each it was given and
// never touches the port, so a request never waits for the meter.
//
// One thread answers every client from an event loop, so that a client, however slow, never
// holds up another: a request's head is bounded in size and must arrive within a time from its
// first byte, and one address may hold only a share of the connections.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kestrion {

class MetricsServer {
public:
    // Listens on host:port (an IPv6 host without brackets) on a thread of its own; see
    // listening() for whether it could: not when another program listens there already.
    // `served` is called after each answer of a page or figures, on the server's thread.
    MetricsServer(const std::string& host, int port, std::function<void()> served);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    bool listening() const { return listening_; }
    // The body of /metrics, /api/now or /api/history from now on; a path with a query is a
    // variant of its path, served for exactly that query.
    void publish(const std::string& path, std::string body);

private:
    struct Sockets;  // the listener, the connections and what wakes the loop
    void serve();    // the loop, until stopped
    std::shared_ptr<const std::string> published(std::string_view target);

    std::function<void()> served_;
    std::unique_ptr<Sockets> sockets_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> published_;  // by path
    std::atomic<bool> stopping_{false};
    bool listening_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace kestrion
