#include "exporters/metrics/metrics_server.h"

#include <httplib.h>

#include "exporters/metrics/page_assets.h"

namespace kestrion {

namespace {

struct Route {
    const char* path;
    const char* type;
    const char* fixed;  // the page's own files; nullptr for what is published
};
constexpr Route kRoutes[] = {
    {"/metrics", "text/plain; version=0.0.4; charset=utf-8", nullptr},
    {"/api/now", "application/json", nullptr},
    {"/api/history", "application/json", nullptr},
    {"/", "text/html; charset=utf-8", page::kIndexHtml},
    {"/page.css", "text/css; charset=utf-8", page::kStyle},
    {"/page.js", "text/javascript; charset=utf-8", page::kScript},
    {"/icon.svg", "image/svg+xml", page::kIcon},
};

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
    // The page is read-only and its own: nothing from elsewhere, in no frame, no referrer.
    server_->set_default_headers({{"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
                                  {"X-Content-Type-Options", "nosniff"},
                                  {"Referrer-Policy", "no-referrer"},
                                  {"X-Frame-Options", "DENY"},
                                  {"Cache-Control", "no-store"}});
    for (const auto& [path, type, fixed] : kRoutes) {
        server_->Get(path, [this, path = std::string(path), type = type, fixed = fixed, served](
                               const httplib::Request&, httplib::Response& response) {
            if (fixed) {
                response.set_content(fixed, type);
            } else {
                std::lock_guard lock(mutex_);
                response.set_content(published_[path], type);
            }
            served();
        });
    }
    listening_ = server_->bind_to_port(host, port);
    if (!listening_) return;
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

void MetricsServer::publish(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    published_[path] = std::move(body);
}

}  // namespace kestrion
