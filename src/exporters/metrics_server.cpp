/*
 * Answers GET /metrics with the text last given to publish(), from a listening thread of its own;
 * mutex_ guards that text between the two sides.
 */
#include "exporters/metrics_server.h"

#include <httplib.h>

namespace kestrion {

MetricsServer::MetricsServer(const std::string& host, int port) : server_(std::make_unique<httplib::Server>()) {
    server_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        response.set_content(text_, "text/plain; version=0.0.4; charset=utf-8");
    });
    // Bound here rather than on the thread, so error_ is set before the constructor returns.
    if (!server_->bind_to_port(host, port)) {
        error_ = "cannot listen on " + host + ":" + std::to_string(port);
        return;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

MetricsServer::~MetricsServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void MetricsServer::publish(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

}  // namespace kestrion
