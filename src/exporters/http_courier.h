#pragma once
// Requests to web services on a thread of their own, so that a slow or dead service never
// delays a reading, a CSV row or a scrape. HTTPS is checked against the system's certificates.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "exporters/http_request.h"
#include "exporters/option_problem.h"
#include "monitor/monitor_output.h"

namespace kestrion {

struct HttpReply {
    int status = 0;
    std::string body;   // at most kLongestReply bytes of it
    UploadProblem failure{};  // set when no reply came at all
    bool abandoned = false;  // cut short by Courier::finish, its bound reached
};

// Far more than any service's answer: a reply is read no further, so that a huge one costs
// no memory.
inline constexpr std::size_t kLongestReply = 64 * 1024;

// Why a service URL (http:// or https://, a host, optionally a port and a path) cannot be
// used; none when it can.
OptionRule httpUrlProblem(const std::string& url);

// One request to `base` (scheme://host[:port], any path of it already in the target).
HttpReply sendHttp(const std::string& base, const HttpRequest& request);

class Courier {
public:
    Courier();
    ~Courier();  // finishes what is queued, within kLongestFinish
    Courier(const Courier&) = delete;
    Courier& operator=(const Courier&) = delete;

    void post(std::function<void()> job);
    // Stops taking jobs and runs what is queued while `bound` allows; then drops the rest and
    // cuts the request under way, so that a service that never answers holds no end. Returns
    // how many jobs were not done.
    std::size_t finish(const FinishBound& bound);

    // sendHttp, for a job of this courier: one that finish() can cut short.
    HttpReply send(const std::string& base, const HttpRequest& request);

private:
    std::mutex mutex_;
    std::condition_variable wake_, ended_;
    std::deque<std::function<void()>> jobs_;
    bool finishing_ = false;
    bool abandoned_ = false;
    bool drained_ = false;  // the thread ran out of jobs after finish began
    std::function<void()> cutInFlight_;  // set while a request is under way
    std::thread thread_;
};

}  // namespace kestrion
