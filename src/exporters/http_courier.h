#pragma once
// Requests to web services on a thread of their own, so that a slow or dead service never
// delays a reading, a CSV row or a scrape. HTTPS is checked against the system's certificates.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "exporters/map_services.h"

namespace kestrion {

struct HttpReply {
    int status = 0;
    std::string body;
    std::string error;  // set when no reply came at all
};

// Why a service URL (http:// or https://, a host, optionally a port and a path) cannot be
// used; empty when it can.
std::string httpUrlProblem(const std::string& url);

// One request to `base` (scheme://host[:port], any path of it already in the target).
HttpReply sendHttp(const std::string& base, const HttpRequest& request);

class Courier {
public:
    Courier();
    ~Courier();  // finishes what is queued
    Courier(const Courier&) = delete;
    Courier& operator=(const Courier&) = delete;

    void post(std::function<void()> job);
    void finish();  // runs what is queued, then stops taking more

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool finishing_ = false;
    std::thread thread_;
};

}  // namespace kestrion
