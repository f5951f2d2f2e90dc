#include "exporters/metrics/metrics_server.h"

#include <httplib.h>

namespace kestrion {

namespace {

// Enough threads that a handful of clients holding connections open leave some for scrapes.
constexpr std::size_t kThreads = 24;
constexpr auto kReadTimeout = std::chrono::seconds(5);

}  // namespace

MetricsServer::MetricsServer(const std::string& host, int port, std::function<void()> served)
    : server_(std::make_unique<httplib::Server>()) {
    // Address reuse after a restart, but no SO_REUSEPORT: a second monitor on the same port
    // must fail, not take turns with the first in answering scrapes.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    });
    server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server_->set_read_timeout(kReadTimeout);
    server_->Get("/metrics", [this, served = std::move(served)](const httplib::Request&, httplib::Response& response) {
        {
            std::lock_guard lock(mutex_);
            response.set_content(text_, "text/plain; version=0.0.4; charset=utf-8");
        }
        served();
    });
    if (!server_->bind_to_port(host, port)) {
        const bool v6 = host.find(':') != std::string::npos;
        error_ = "cannot listen on " + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) +
                 " (is another program, or another monitor, listening there?)";
        return;
    }
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenReturned_ = true;
    });
}

MetricsServer::~MetricsServer() {
    // A stop before the thread has begun to listen is lost, and the join would wait forever.
    while (thread_.joinable() && !server_->is_running() && !listenReturned_) std::this_thread::yield();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void MetricsServer::publish(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

}  // namespace kestrion
