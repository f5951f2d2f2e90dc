#include "exporters/http_courier.h"

#include <httplib.h>
#include <openssl/x509v3.h>

#include <chrono>

#include "exporters/network_address.h"
#ifdef _WIN32
#include "exporters/windows_trust.h"
#endif

namespace kestrion {
namespace {

UploadProblem described(httplib::Error error) {
    using K = UploadProblem::Kind;
    switch (error) {
    case httplib::Error::Connection: return {.kind = K::NoConnection};
    case httplib::Error::ConnectionTimeout: return {.kind = K::TimedOut};
    case httplib::Error::Read: return {.kind = K::NoReply};
    case httplib::Error::Write: return {.kind = K::NotSent};
    case httplib::Error::SSLConnection: return {.kind = K::TlsFailed};
    case httplib::Error::SSLLoadingCerts: return {.kind = K::NoCertificates};
    case httplib::Error::SSLServerVerification: return {.kind = K::Untrusted};
    default: return {.kind = K::RequestFailed, .said = httplib::to_string(error)};
    }
}

}  // namespace

OptionRule httpUrlProblem(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return OptionRule::HttpUrl;
    if (url.find_first_of("@# ") != std::string::npos) return OptionRule::UrlUserSpaceFragment;
    if (url.find('?') < url.find('/', url.find("://") + 3)) return OptionRule::UrlPathBeforeQuery;
    return parseUrl(url, {{"http", 80}, {"https", 443}}) ? OptionRule::None : OptionRule::HttpUrl;
}

namespace {

using Clock = std::chrono::steady_clock;

// A reply is refused past a size or a time that no service's answer comes near: a server
// that sends headers without end, or one byte a minute, would otherwise hold memory or the
// courier for ever (the library bounds only the length of one header).
constexpr std::size_t kLongestWholeReply = 4 * kLongestReply;  // headers and chunk framing too
constexpr auto kLongestReplyTime = std::chrono::seconds(30);

class ReplyBounds {
public:
    // Counts `bytes` more read; false, with why(), once past a bound.
    bool take(std::size_t bytes) {
        read_ += bytes;
        if (read_ > kLongestWholeReply) {
            why_ = {.kind = UploadProblem::Kind::TooLong, .limit = static_cast<int>(kLongestWholeReply / 1024)};
        } else if (Clock::now() > by_) {
            why_ = {.kind = UploadProblem::Kind::TooSlow, .limit = static_cast<int>(kLongestReplyTime.count())};
        }
        return why_.kind == UploadProblem::Kind::None;
    }
    const UploadProblem& why() const { return why_; }

private:
    std::size_t read_ = 0;
    const Clock::time_point by_ = Clock::now() + kLongestReplyTime;
    UploadProblem why_;
};

class BoundedStream final : public httplib::Stream {
public:
    BoundedStream(httplib::Stream& stream, ReplyBounds& bounds) : stream_(stream), bounds_(bounds) {}

    bool is_readable() const override { return stream_.is_readable(); }
    bool is_writable() const override { return stream_.is_writable(); }
    ssize_t read(char* ptr, size_t size) override {
        if (!bounds_.take(0)) return -1;
        const ssize_t got = stream_.read(ptr, size);
        return got > 0 && !bounds_.take(static_cast<std::size_t>(got)) ? -1 : got;
    }
    ssize_t write(const char* ptr, size_t size) override { return stream_.write(ptr, size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { stream_.get_remote_ip_and_port(ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { stream_.get_local_ip_and_port(ip, port); }
    socket_t socket() const override { return stream_.socket(); }

private:
    httplib::Stream& stream_;
    ReplyBounds& bounds_;
};

// Plain HTTP: the reply is read through a BoundedStream.
class BoundedHttpClient final : public httplib::ClientImpl {
public:
    using ClientImpl::ClientImpl;
    ReplyBounds bounds;

private:
    bool process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback) override {
        return httplib::detail::process_client_socket(
            socket.sock, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_,
            [&](httplib::Stream& stream) {
                BoundedStream bounded(stream, bounds);
                return callback(bounded);
            });
    }
};

// HTTPS: the library's TLS stream is out of reach, so each record is counted as OpenSSL reads
// it, and the connection is cut once past a bound.
class BoundedHttpsClient final : public httplib::SSLClient {
public:
    BoundedHttpsClient(const std::string& host, int port) : SSLClient(host, port) {
        SSL_CTX_set_msg_callback(ssl_context(), &BoundedHttpsClient::onRecord);
        SSL_CTX_set_msg_callback_arg(ssl_context(), this);
    }
    ReplyBounds bounds;

private:
    static void onRecord(int written, int, int type, const void* header, std::size_t length, SSL*, void* self) {
        if (written || type != SSL3_RT_HEADER || length != 5) return;
        const auto* bytes = static_cast<const unsigned char*>(header);
        auto& client = *static_cast<BoundedHttpsClient*>(self);
        if (!client.bounds.take(5u + (std::size_t{bytes[3]} << 8 | bytes[4]))) client.stop();
    }
};

HttpReply sendWith(httplib::ClientImpl& client, const ReplyBounds& bounds, const HttpRequest& request) {
    client.set_connection_timeout(10);
    client.set_read_timeout(10);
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
    if (bounds.why().kind != UploadProblem::Kind::None) return {0, {}, bounds.why()};
    if (!result && !cut) return {0, {}, described(result.error())};
    if (result) reply.status = result->status;  // a reply without a body (204) has no handler call
    return reply;
}

// One request on a client of its own. `inFlight` is given the client before the request,
// to hand to another thread that may stop it (false: send nothing), and none after it,
// while the client still lives.
HttpReply sendOnce(const std::string& base, const HttpRequest& request,
                   const std::function<bool(httplib::ClientImpl*)>& inFlight = {}) {
    const auto url = parseUrl(base, {{"http", 80}, {"https", 443}});
    if (!url) return {0, {}, {.kind = UploadProblem::Kind::NotServiceUrl, .said = base}};
    const auto run = [&](auto& client) -> HttpReply {
        if (!inFlight) return sendWith(client, client.bounds, request);
        HttpReply reply = inFlight(&client) ? sendWith(client, client.bounds, request) : HttpReply{0, {}, {.kind = UploadProblem::Kind::Abandoned}, true};
        inFlight(nullptr);
        return reply;
    };
    if (url->scheme == "http") {
        BoundedHttpClient client(url->server.host, url->server.port);
        return run(client);
    }
    BoundedHttpsClient client(url->server.host, url->server.port);
    // The host is checked by OpenSSL as for an MQTT broker: the certificate's names alone
    // when it has any, and a '*' only as a whole first label. The library's own check is
    // looser, and runs after this one.
    X509_VERIFY_PARAM* check = SSL_CTX_get0_param(client.ssl_context());
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const std::string& host = url->server.host;
    if (X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) != 1 && X509_VERIFY_PARAM_set1_host(check, host.c_str(), 0) != 1) {
        return {0, {}, {.kind = UploadProblem::Kind::HostUnchecked, .said = host}};
    }
#ifdef _WIN32
    refuseWindowsDisallowed(client.ssl_context());
#endif
    return run(client);
}

}  // namespace

HttpReply sendHttp(const std::string& base, const HttpRequest& request) { return sendOnce(base, request); }

HttpReply Courier::send(const std::string& base, const HttpRequest& request) {
    HttpReply reply = sendOnce(base, request, [this](httplib::ClientImpl* client) {
        std::lock_guard lock(mutex_);
        cutInFlight_ = client ? std::function<void()>([client] { client->stop(); }) : nullptr;
        return !abandoned_;
    });
    std::lock_guard lock(mutex_);
    reply.abandoned = abandoned_;
    return reply;
}

Courier::Courier() {
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
            if (jobs_.empty()) break;
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
        drained_ = true;
        ended_.notify_all();
    });
}

Courier::~Courier() { finish({std::chrono::steady_clock::now() + kLongestFinish, {}}); }

void Courier::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (finishing_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t Courier::finish(const FinishBound& bound) {
    std::size_t dropped = 0;
    {
        std::unique_lock lock(mutex_);
        finishing_ = true;
        wake_.notify_one();
        // In short steps, as a signal only sets a flag that bound.cut reads.
        while (!drained_ && !bound.reached()) ended_.wait_for(lock, std::chrono::milliseconds(50));
        if (!drained_) {
            abandoned_ = true;
            dropped = jobs_.size();
            jobs_.clear();
            if (cutInFlight_) {
                cutInFlight_();
                ++dropped;
            }
        }
    }
    if (thread_.joinable()) thread_.join();
    return dropped;
}

}  // namespace kestrion
