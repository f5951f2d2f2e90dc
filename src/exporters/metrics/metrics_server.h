#pragma once
// GET /metrics over HTTP for Prometheus, and the station's own page (/, /page.css, /page.js)
// with what it reads (/api/now, /api/history). It serves the latest of each it was given and
// never touches the port, so a request never waits for the meter.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace kestrion {

class MetricsServer {
public:
    // Listens on host:port (an IPv6 host without brackets) on threads of its own; see listening()
    // for whether it could: not when another program listens there already. `served` is called
    // after each scrape, on the server's thread.
    MetricsServer(const std::string& host, int port, std::function<void()> served);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    bool listening() const { return listening_; }
    // The body of /metrics, /api/now or /api/history from now on.
    void publish(const std::string& path, std::string body);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenReturned_{false};
    std::mutex mutex_;
    std::map<std::string, std::string> published_;  // by path
    bool listening_ = false;
};

}  // namespace kestrion
