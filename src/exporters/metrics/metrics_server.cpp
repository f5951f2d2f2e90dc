#include "exporters/metrics/metrics_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <chrono>
#include <list>
#include <string_view>
#include <vector>

#include "exporters/metrics/http_request_head.h"
#include "exporters/metrics/page_assets.h"

namespace kestrion {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
const Socket kNoSocket = INVALID_SOCKET;
void closeSocket(Socket s) { ::closesocket(s); }
bool wouldBlock() { return ::WSAGetLastError() == WSAEWOULDBLOCK; }
void keepFromBlocking(Socket s) {
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
}
int pollSockets(std::vector<pollfd>& polled, int ms) {
    return ::WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), ms);
}
// Without it Windows lets a second program bind the same port and take turns with the first.
constexpr int kAddressUse = SO_EXCLUSIVEADDRUSE;
constexpr int kSendFlags = 0;
constexpr int kEndSending = SD_SEND;
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void closeSocket(Socket s) { ::close(s); }
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }
void keepFromBlocking(Socket s) { ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK); }
int pollSockets(std::vector<pollfd>& polled, int ms) { return ::poll(polled.data(), polled.size(), ms); }
// Reuse after a restart, but no SO_REUSEPORT: a second station on the same port must fail,
// not take turns with the first in answering scrapes.
constexpr int kAddressUse = SO_REUSEADDR;
constexpr int kSendFlags = MSG_NOSIGNAL;  // a client gone is a failed send, not a SIGPIPE
constexpr int kEndSending = SHUT_WR;
#endif

struct Route {
    std::string_view path;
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

// The page is read-only and its own: nothing from elsewhere, in no frame, no referrer.
constexpr std::string_view kPolicy =
    "Content-Security-Policy: default-src 'self'; frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\nX-Frame-Options: DENY\r\n"
    "Cache-Control: no-store\r\n";

using Clock = std::chrono::steady_clock;
constexpr std::size_t kHeadLimit = 8 * 1024;
constexpr auto kRequestTime = std::chrono::seconds(10);  // from a request's first byte to its blank line
constexpr auto kSendTime = std::chrono::seconds(10);     // with an answer waiting and no byte of it taken
constexpr auto kIdleTime = std::chrono::seconds(5);      // a kept connection with nothing asked
constexpr std::size_t kConnections = 512;  // within the usual 1024 descriptors, with room for the rest
constexpr std::size_t kEachAddress = 384;  // so that one address never holds them all
constexpr std::size_t kAnswersAhead = 64 * 1024;  // unsent, before a client that pipelines is read again
// After a refusal, what the client still sends is read and dropped for a while: closed with
// unread bytes, the connection would be reset, and the client lose the refusal.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr std::size_t kDrainLimit = 1024 * 1024;

struct Connection {
    Socket socket;
    std::string address;  // the peer's, as bytes, for its share of the connections
    Clock::time_point deadline;
    std::string in;        // received, not yet answered
    std::string out;       // answered, not yet sent
    std::size_t sent = 0;  // of out
    bool lastAnswer = false;  // given: once it is sent, the connection drains and closes
    bool draining = false;    // the last answer sent: what comes is dropped
    std::size_t dropped = 0;
    bool peerDone = false;  // it sends nothing more
    bool broken = false;

    std::size_t unsent() const { return out.size() - sent; }
    bool wantsInput() const {
        return !peerDone && !broken && (draining || (!lastAnswer && unsent() < kAnswersAhead));
    }
    bool over(Clock::time_point now) const {
        if (broken || now >= deadline) return true;
        if (unsent() > 0) return false;
        return peerDone || (draining && dropped > kDrainLimit);
    }
};

std::string peerAddress(const sockaddr_storage& peer) {
    if (peer.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        return {reinterpret_cast<const char*>(&v4), sizeof v4};
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    return {reinterpret_cast<const char*>(&v6), sizeof v6};
}

void addHead(std::string& out, std::string_view status, std::string_view type, std::size_t length, bool last) {
    out.append("HTTP/1.1 ").append(status).append("\r\nContent-Type: ").append(type);
    out.append("\r\nContent-Length: ").append(std::to_string(length)).append("\r\n").append(kPolicy);
    out.append(last ? "Connection: close\r\n\r\n" : "\r\n");
}

// An error, after which the connection closes: what follows it cannot be trusted.
void addRefusal(Connection& c, std::string_view status, std::string_view extra = {}) {
    const std::string body = std::string(status) + "\n";
    addHead(c.out, status, "text/plain; charset=utf-8", body.size(), true);
    c.out.insert(c.out.size() - 2, extra);
    c.out.append(body);
    c.lastAnswer = true;
}

}  // namespace

struct MetricsServer::Sockets {
    Socket listener = kNoSocket;
    Socket waker = kNoSocket;  // a datagram to itself wakes the loop to stop
    sockaddr_in wakerAddress{};
#ifdef _WIN32
    Sockets() {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }
#endif
    ~Sockets() {
        if (listener != kNoSocket) closeSocket(listener);
        if (waker != kNoSocket) closeSocket(waker);
#ifdef _WIN32
        ::WSACleanup();
#endif
    }
    bool bind(const std::string& host, int port);
    void makeWaker();
};

bool MetricsServer::Sockets::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    for (const addrinfo* a = found; a && listener == kNoSocket; a = a->ai_next) {
        const Socket s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == kNoSocket) continue;
        int yes = 1;
        ::setsockopt(s, SOL_SOCKET, kAddressUse, reinterpret_cast<const char*>(&yes), sizeof yes);
        // A backlog for hundreds of clients at once: a full one is a second's wait for the next.
        if (::bind(s, a->ai_addr, static_cast<socklen_t>(a->ai_addrlen)) == 0 && ::listen(s, SOMAXCONN) == 0) {
            keepFromBlocking(s);
            listener = s;
        } else {
            closeSocket(s);
        }
    }
    ::freeaddrinfo(found);
    return listener != kNoSocket;
}

void MetricsServer::Sockets::makeWaker() {
    waker = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (waker == kNoSocket) return;
    wakerAddress.sin_family = AF_INET;
    wakerAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof wakerAddress;
    if (::bind(waker, reinterpret_cast<const sockaddr*>(&wakerAddress), length) != 0 ||
        ::getsockname(waker, reinterpret_cast<sockaddr*>(&wakerAddress), &length) != 0) {
        closeSocket(waker);
        waker = kNoSocket;  // the loop then looks every second whether to stop
        return;
    }
    keepFromBlocking(waker);
}

MetricsServer::MetricsServer(const std::string& host, int port, std::function<void()> served)
    : served_(std::move(served)), sockets_(std::make_unique<Sockets>()) {
    listening_ = sockets_->bind(host, port);
    if (!listening_) return;
    sockets_->makeWaker();
    thread_ = std::thread([this] { serve(); });
}

MetricsServer::~MetricsServer() {
    stopping_ = true;
    if (sockets_->waker != kNoSocket) {
        ::sendto(sockets_->waker, "!", 1, 0, reinterpret_cast<const sockaddr*>(&sockets_->wakerAddress),
                 sizeof sockets_->wakerAddress);
    }
    if (thread_.joinable()) thread_.join();
}

void MetricsServer::publish(const std::string& path, std::string body) {
    auto shared = std::make_shared<const std::string>(std::move(body));
    std::lock_guard lock(mutex_);
    published_[path] = std::move(shared);
}

std::shared_ptr<const std::string> MetricsServer::published(std::string_view target) {
    std::lock_guard lock(mutex_);
    // A variant published under its query (/api/history?hours=1), else the path's own.
    auto found = published_.find(target);
    if (found == published_.end()) found = published_.find(target.substr(0, target.find('?')));
    return found == published_.end() ? nullptr : found->second;
}

void MetricsServer::serve() {
    std::list<Connection> connections;
    std::map<std::string, std::size_t> perAddress;
    std::vector<pollfd> polled;
    Clock::time_point acceptFrom{};

    const auto answer = [&](Connection& c, const RequestHead& head) {
        const std::string_view path = head.target.substr(0, head.target.find('?'));
        const bool whole = head.method == "GET";
        if (!whole && head.method != "HEAD") return addRefusal(c, "405 Method Not Allowed", "Allow: GET, HEAD\r\n");
        if (head.body) return addRefusal(c, "400 Bad Request");  // nothing here takes one
        const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes), [&](const Route& r) { return r.path == path; });
        const bool found = route != std::end(kRoutes);
        std::shared_ptr<const std::string> body = found && !route->fixed ? published(head.target) : nullptr;
        const std::string_view text = !found       ? "404 Not Found\n"
                                      : route->fixed ? std::string_view(route->fixed)
                                      : body         ? std::string_view(*body)
                                                     : "";
        c.lastAnswer = !head.keepAlive;
        addHead(c.out, found ? "200 OK" : "404 Not Found", found ? route->type : "text/plain; charset=utf-8", text.size(),
                c.lastAnswer);
        if (whole) c.out.append(text);
        if (found) served_();
    };
    // Answers each whole request received, in order, as far as the client takes the answers.
    const auto answerWhatCame = [&](Connection& c, Clock::time_point now) {
        while (!c.lastAnswer && c.unsent() < kAnswersAhead) {
            const RequestHead head = readRequestHead(c.in, kHeadLimit);
            switch (head.verdict) {
                case RequestHead::Verdict::Incomplete: return;
                case RequestHead::Verdict::LineTooLong: return addRefusal(c, "414 URI Too Long");
                case RequestHead::Verdict::TooLarge: return addRefusal(c, "431 Request Header Fields Too Large");
                case RequestHead::Verdict::Bad: return addRefusal(c, "400 Bad Request");
                case RequestHead::Verdict::Complete: break;
            }
            answer(c, head);
            c.in.erase(0, head.length);
            c.deadline = now + (c.in.empty() ? kIdleTime : kRequestTime);
        }
    };
    const auto sendSome = [&](Connection& c, Clock::time_point now) {
        while (c.unsent() > 0) {
            const auto n = ::send(c.socket, c.out.data() + c.sent, static_cast<int>(c.unsent()), kSendFlags);
            if (n < 0) {
                c.broken = !wouldBlock();
                break;
            }
            c.sent += static_cast<std::size_t>(n);
            c.deadline = std::max(c.deadline, now + kSendTime);
        }
        if (c.unsent() == 0) {
            c.out.clear();
            c.sent = 0;
        }
    };
    const auto advance = [&](Connection& c, Clock::time_point now) {
        for (;;) {
            const std::size_t left = c.in.size();
            answerWhatCame(c, now);
            sendSome(c, now);
            if (c.broken || c.unsent() > 0 || c.in.size() == left) return;
        }
    };
    const auto receive = [&](Connection& c, Clock::time_point now) {
        char buffer[16 * 1024];
        const auto n = ::recv(c.socket, buffer, sizeof buffer, 0);
        if (n == 0) c.peerDone = true;
        if (n < 0) c.broken = !wouldBlock();
        if (n <= 0) return;
        if (c.draining) {
            c.dropped += static_cast<std::size_t>(n);
            return;
        }
        if (c.in.empty()) c.deadline = now + kRequestTime;
        c.in.append(buffer, static_cast<std::size_t>(n));
    };
    const auto acceptAll = [&](Clock::time_point now) {
        for (int i = 0; i < 64; ++i) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const Socket s = ::accept(sockets_->listener, reinterpret_cast<sockaddr*>(&peer), &length);
            if (s == kNoSocket) {
                // Out of descriptors, say: a pause, not a loop that spins on the waiting client.
                if (!wouldBlock()) acceptFrom = now + std::chrono::milliseconds(100);
                return;
            }
            std::string address = peerAddress(peer);
            if (connections.size() >= kConnections || perAddress[address] >= kEachAddress) {
                Connection refused{.socket = s, .address = {}, .deadline = now, .in = {}, .out = {}};
                addRefusal(refused, "503 Service Unavailable");
                ::send(s, refused.out.data(), static_cast<int>(refused.out.size()), kSendFlags);
                closeSocket(s);
                continue;
            }
            keepFromBlocking(s);
            int yes = 1;  // an answer goes out whole at once, not after the client's delayed ACK
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
            ++perAddress[address];
            connections.push_back({.socket = s, .address = std::move(address), .deadline = now + kIdleTime, .in = {}, .out = {}});
        }
    };

    while (!stopping_) {
        auto now = Clock::now();
        polled.clear();
        polled.push_back({sockets_->waker, static_cast<short>(sockets_->waker != kNoSocket ? POLLIN : 0), 0});
        polled.push_back({sockets_->listener, static_cast<short>(now >= acceptFrom ? POLLIN : 0), 0});
        auto wake = now + std::chrono::seconds(1);
        for (const Connection& c : connections) {
            short events = c.wantsInput() ? POLLIN : 0;
            if (c.unsent() > 0) events |= POLLOUT;
            polled.push_back({c.socket, events, 0});
            wake = std::min(wake, c.deadline);
        }
        if (acceptFrom > now) wake = std::min(wake, acceptFrom);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, Clock::duration::zero()));
        if (pollSockets(polled, static_cast<int>(wait.count())) < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // a signal, or no memory for a while
            continue;
        }
        now = Clock::now();
        if (polled[0].revents) {
            char drained[16];
            while (::recv(sockets_->waker, drained, sizeof drained, 0) > 0) {
            }
        }
        if (polled[1].revents) acceptAll(now);
        std::size_t i = 2;
        for (auto c = connections.begin(); c != connections.end();) {
            // Those accepted just now were not polled: they are looked at next time round.
            const short got = i < polled.size() && polled[i].fd == c->socket ? polled[i].revents : 0;
            ++i;
            if (got && c->wantsInput()) receive(*c, now);
            if (got) advance(*c, now);
            if (c->lastAnswer && c->unsent() == 0 && !c->draining && !c->peerDone) {
                ::shutdown(c->socket, kEndSending);
                c->draining = true;
                c->in.clear();
                c->deadline = now + kDrainTime;
            }
            if (c->over(now)) {
                closeSocket(c->socket);
                if (--perAddress[c->address] == 0) perAddress.erase(c->address);
                c = connections.erase(c);
            } else {
                ++c;
            }
        }
    }
    for (const Connection& c : connections) closeSocket(c.socket);
}

}  // namespace kestrion
