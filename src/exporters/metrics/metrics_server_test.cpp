#include "exporters/metrics/metrics_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestrion {
namespace {

// A station that fails to open another output ends at once, before its listener has begun to
// listen: the end must not wait for a stop that came too early.
TEST(MetricsServerTest, EndsAtOnceAfterItsStart) {
    for (int i = 0; i < 50; ++i) {
        MetricsServer server("127.0.0.1", 0, [] {});
        ASSERT_TRUE(server.listening());
    }
}

int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), length);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(s);
    return ntohs(a.sin_port);
}

// A raw client, to send what no library would.
class Client {
public:
    explicit Client(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(socket_); }
    bool connected() const { return connected_; }
    bool send(const std::string& text) { return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size()); }
    // What comes until the server closes, or until `seconds` pass.
    std::string receiveAll(int seconds = 5) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{socket_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }
    bool closed() const { return closed_; }

private:
    int socket_;
    bool connected_ = false;
    bool closed_ = false;
};

std::vector<std::string> statusLines(const std::string& answers) {
    std::vector<std::string> lines;
    for (std::size_t at = answers.find("HTTP/1.1 "); at != std::string::npos; at = answers.find("HTTP/1.1 ", at + 1)) {
        lines.push_back(answers.substr(at, answers.find("\r\n", at) - at));
    }
    return lines;
}

class Served : public ::testing::Test {
protected:
    Served() : server_("127.0.0.1", port_, [] {}) {
        server_.publish("/metrics", "kestrion_up 1\n");
        server_.publish("/api/now", "{}");
    }
    int port_ = freePort();
    MetricsServer server_;
};

// Three requests in one packet get three answers, in order; more than five on one connection
// are answered as well.
TEST_F(Served, AnswersPipelinedRequestsInOrder) {
    Client client(port_);
    ASSERT_TRUE(client.connected());
    std::string requests;
    for (const char* path : {"/metrics", "/nowhere", "/api/now", "/metrics", "/", "/page.css", "/metrics"}) {
        requests += std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    requests += "HEAD /nowhere HTTP/1.1\r\nHost: x\r\n\r\n";
    requests += "HEAD /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(client.send(requests));
    const std::string answers = client.receiveAll();
    const std::vector<std::string> expected = {"HTTP/1.1 200 OK", "HTTP/1.1 404 Not Found", "HTTP/1.1 200 OK",
                                               "HTTP/1.1 200 OK", "HTTP/1.1 200 OK",       "HTTP/1.1 200 OK",
                                               "HTTP/1.1 200 OK", "HTTP/1.1 404 Not Found", "HTTP/1.1 200 OK"};
    EXPECT_EQ(statusLines(answers), expected);
    EXPECT_NE(answers.find("\r\n\r\nkestrion_up 1\n"), std::string::npos);
    EXPECT_EQ(answers.substr(answers.size() - 4), "\r\n\r\n") << "HEAD's answer has no body";
    EXPECT_TRUE(client.closed()) << "Connection: close is kept";
}

// A variant published under its query is served for exactly that query; any other query
// gets the path's own body, and asking never adds to what is kept.
TEST_F(Served, ServesAVariantForItsQuery) {
    server_.publish("/api/history", "day");
    server_.publish("/api/history?hours=1", "hour");
    const struct {
        const char* target;
        const char* body;
    } cases[] = {{"/api/history?hours=1", "hour"}, {"/api/history", "day"}, {"/api/history?hours=5", "day"},
                 {"/metrics?hours=1", "kestrion_up 1\n"}};
    for (const auto& c : cases) {
        Client client(port_);
        ASSERT_TRUE(client.connected());
        client.send(std::string("GET ") + c.target + " HTTP/1.1\r\nConnection: close\r\n\r\n");
        const std::string answer = client.receiveAll();
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.body) << c.target;
    }
}

// What is too long, not HTTP or not a reading is refused with its status, and the connection
// closes; the refusal arrives though the client sent more than was read.
TEST_F(Served, RefusesWhatItCannotAnswer) {
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a request line past 8 KiB", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", "414 URI Too Long"},
        {"a header past 8 KiB", "GET / HTTP/1.1\r\nX: " + std::string(300000, 'b') + "\r\n\r\n",
         "431 Request Header Fields Too Large"},
        {"many headers", "GET / HTTP/1.1\r\n" + [] {
             std::string lines;
             for (int i = 0; i < 1000; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
             return lines;
         }() + "\r\n", "431 Request Header Fields Too Large"},
        {"no HTTP", "hello\r\n\r\n", "400 Bad Request"},
        {"HTTP/2's preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", "400 Bad Request"},
        {"a header without a colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", "400 Bad Request"},
        {"a body", "GET /metrics HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "400 Bad Request"},
        {"a POST", "POST /metrics HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405 Method Not Allowed"},
    };
    for (const auto& c : cases) {
        Client client(port_);
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        const std::string answer = client.receiveAll();
        EXPECT_EQ(statusLines(answer), std::vector<std::string>{std::string("HTTP/1.1 ") + c.status}) << c.what;
        EXPECT_TRUE(client.closed()) << c.what;
    }
}

// Clients that never finish their request, however many, leave the server answering others;
// and one that sends a byte now and then is closed once its time is up, not kept by each byte.
TEST_F(Served, SlowClientsNeitherSilenceItNorStay) {
    std::vector<std::unique_ptr<Client>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<Client>(port_));
        slow.back()->send("GET /metrics HTTP/1.1\r\nHost: x\r\n");
    }
    Client probe(port_);
    probe.send("GET /metrics HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusLines(probe.receiveAll()), std::vector<std::string>{"HTTP/1.1 200 OK"});

    Client trickle(port_);
    const auto began = std::chrono::steady_clock::now();
    while (!trickle.closed() && std::chrono::steady_clock::now() - began < std::chrono::seconds(30)) {
        trickle.send("X");
        trickle.receiveAll(1);
    }
    EXPECT_TRUE(trickle.closed()) << "a request that never ends is closed";
}

}  // namespace
}  // namespace kestrion
