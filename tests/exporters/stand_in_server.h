#pragma once
// A local stand-in for a web service an output talks to: it keeps every request, answers
// each with the reply set for it, and holds a request unanswered while `hold` is set, as a
// slow or hung server does.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrion::test {

class StandInServer {
public:
    struct Request {
        std::string method, path, body;
        httplib::Headers headers;
    };

    StandInServer() {
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back({request.method, request.path, request.body, request.headers});
            }
            while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::lock_guard lock(mutex_);
            response.status = status_;
            response.set_content(body_, "application/json");
        };
        server_.Post(".*", answer);
        server_.Put(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StandInServer() {
        hold = false;
        server_.stop();
        serving_.join();
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void reply(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }

    // The requests so far, after waiting up to 5 s for at least `count` of them.
    std::vector<Request> requests(std::size_t count = 1) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (requests_.size() >= count) return requests_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard lock(mutex_);
        return requests_;
    }

    std::atomic<bool> hold{false};

private:
    httplib::Server server_;
    std::thread serving_;
    std::mutex mutex_;
    std::vector<Request> requests_;
    int status_ = 200;
    std::string body_ = "{\"ok\":true}";
    int port_ = 0;
};

}  // namespace kestrion::test
