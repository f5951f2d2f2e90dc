#include "exporters/http_courier.h"

#include <httplib.h>

#include "exporters/network_address.h"

namespace kestrion {
namespace {

std::string described(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection: return "no connection to the server";
    case httplib::Error::ConnectionTimeout: return "the connection timed out";
    case httplib::Error::Read: return "no reply (reading failed or timed out)";
    case httplib::Error::Write: return "the request could not be sent";
    case httplib::Error::SSLConnection: return "the TLS handshake failed";
    case httplib::Error::SSLLoadingCerts: return "the system's certificates could not be loaded";
    case httplib::Error::SSLServerVerification: return "the server's certificate is not trusted";
    default: return "the request failed (" + httplib::to_string(error) + ")";
    }
}

}  // namespace

std::string httpUrlProblem(const std::string& url) {
    const std::string usage = "takes http://HOST[:PORT][/PATH] or https://..., an IPv6 host in brackets";
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return usage;
    if (url.find_first_of("@# ") != std::string::npos) return "takes no user, space or fragment in the URL";
    if (url.find('?') < url.find('/', url.find("://") + 3)) return "takes a path before a query";
    return parseUrl(url, {{"http", 80}, {"https", 443}}) ? std::string() : usage;
}

namespace {

HttpReply sendWith(httplib::Client& client, const HttpRequest& request) {
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    client.set_write_timeout(10);
    httplib::Request sent;
    sent.method = request.method;
    sent.path = request.target;
    sent.headers = httplib::Headers(request.headers.begin(), request.headers.end());
    sent.headers.emplace("User-Agent", "kestrion-cli");
    if (!request.contentType.empty()) sent.headers.emplace("Content-Type", request.contentType);
    sent.body = request.body;
    HttpReply reply;
    bool cut = false;
    sent.response_handler = [&reply](const httplib::Response& response) {
        reply.status = response.status;
        return true;
    };
    sent.content_receiver = [&reply, &cut](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        const std::size_t room = kLongestReply - reply.body.size();
        reply.body.append(data, std::min(length, room));
        cut = length > room;
        return !cut;
    };
    const auto result = client.send(sent);
    if (!result && !cut) return {0, {}, described(result.error())};
    if (result) reply.status = result->status;  // a reply without a body (204) has no handler call
    return reply;
}

}  // namespace

HttpReply sendHttp(const std::string& base, const HttpRequest& request) {
    httplib::Client client(base);
    return sendWith(client, request);
}

HttpReply Courier::send(const std::string& base, const HttpRequest& request) {
    httplib::Client client(base);
    {
        std::lock_guard lock(mutex_);
        if (abandoned_) return {0, {}, "abandoned", true};
        cutInFlight_ = [&client] { client.stop(); };
    }
    HttpReply reply = sendWith(client, request);
    std::lock_guard lock(mutex_);
    cutInFlight_ = nullptr;
    reply.abandoned = abandoned_;
    return reply;
}

Courier::Courier() {
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    });
}

Courier::~Courier() { finish(); }

void Courier::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Courier::finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    stop();
}

std::size_t Courier::abandon() {
    std::size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        finishing_ = abandoned_ = true;
        dropped = jobs_.size();
        jobs_.clear();
        if (cutInFlight_) {
            cutInFlight_();
            ++dropped;
        }
    }
    stop();
    return dropped;
}

void Courier::stop() {
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

}  // namespace kestrion
