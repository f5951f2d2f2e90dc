#pragma once
// GET /metrics over HTTP for Prometheus. It serves the latest text it was given and never
// touches the port, so a scrape never waits for the meter.
#include <atomic>
#include <functional>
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
    // Listens on host:port (an IPv6 host without brackets) on threads of its own; see error()
    // when it could not, also when another program listens there already. `served` is called
    // after each scrape, on the server's thread.
    MetricsServer(const std::string& host, int port, std::function<void()> served);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    const std::string& error() const { return error_; }  // empty while listening
    void publish(std::string text);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenReturned_{false};
    std::mutex mutex_;
    std::string text_;
    std::string error_;
};

}  // namespace kestrion
