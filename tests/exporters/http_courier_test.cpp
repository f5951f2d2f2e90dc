#include "exporters/http_courier.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

// A local server: "/huge" answers 10 MB, "/hung" answers only when released, "/write" 204
// without a body (as InfluxDB does).
class HttpCourierTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(10 << 20, 'x'), "text/plain");
        });
        server.Get("/hung", [this](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 3000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("OK", "text/plain");
        });
        server.Post("/write", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        released = true;
        server.stop();
        serving.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server server;
    std::thread serving;
    std::atomic<bool> released{false};
    int port = 0;
};

TEST_F(HttpCourierTest, AHugeReplyIsReadNoFurtherThanABound) {
    const HttpReply reply = sendHttp(base(), {"GET", "/huge", {}, {}, {}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, std::string(kLongestReply, 'x'));
    EXPECT_EQ(describeProblem(reply.failure), "");
}

TEST_F(HttpCourierTest, AReplyWithoutABodyKeepsItsStatus) {
    const HttpReply reply = sendHttp(base(), {"POST", "/write", "kestrion x=1\n", "text/plain", {}});
    EXPECT_EQ(reply.status, 204);
    EXPECT_EQ(describeProblem(reply.failure), "");
}

// A normal end waits for the queue only as long as its bound allows, and a cut (a signal, a
// window closing) ends the wait at once: the request under way is cut, and every job not done
// is counted.
TEST_F(HttpCourierTest, FinishingWaitsNoLongerThanItsBound) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* name;
        Clock::duration bound;
        bool cut;
        int done, dropped;
    };
    const Case cases[] = {
        {"a quick service is waited for", std::chrono::seconds(10), false, 2, 0},
        {"a hung one is given up when the bound comes", std::chrono::milliseconds(500), false, 0, 2},
        {"a cut gives it up at once", std::chrono::hours(1), true, 0, 2},
    };
    for (const auto& c : cases) {
        const std::string path = c.dropped ? "/hung" : "/write";
        Courier courier;
        std::atomic<int> done{0}, cut{0};
        const auto job = [&] {
            const HttpReply reply = courier.send(base(), {c.dropped ? "GET" : "POST", path, {}, {}, {}});
            ++(reply.abandoned && reply.status == 0 ? cut : done);  // no answer waited for
        };
        courier.post(job);
        courier.post(job);
        std::atomic<bool> cutNow{false};
        std::thread cutter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first is under way
            cutNow = c.cut;
        });
        EXPECT_EQ(courier.finish({Clock::now() + c.bound, [&] { return cutNow.load(); }}), std::size_t(c.dropped)) << c.name;
        cutter.join();
        EXPECT_EQ(done, c.done) << c.name;
        EXPECT_EQ(cut, c.dropped ? 1 : 0) << c.name;  // the one under way; the queued one never ran
    }
}

#ifndef _WIN32
// A server of raw bytes: it accepts one connection, reads the request, then sends `head` and
// after it `line` again and again, `pause` apart, until the client goes.
class RawServer {
public:
    RawServer(std::string head, std::string line, std::chrono::milliseconds pause) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        serving_ = std::thread([this, head, line, pause] {
            const int client = ::accept(listener_, nullptr, nullptr);
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            bool open = ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            while (open && !stopped_) {
                open = ::send(client, line.data(), line.size(), MSG_NOSIGNAL) > 0;
                std::this_thread::sleep_for(pause);
            }
            ::close(client);
        });
    }
    ~RawServer() {
        stopped_ = true;
        serving_.join();
        ::close(listener_);
    }
    int port = 0;

private:
    int listener_ = -1;
    std::atomic<bool> stopped_{false};
    std::thread serving_;
};

// Headers without end would grow memory without bound: the whole reply is bounded, with a
// message, and so is a chunk's size line that never ends.
TEST(HttpCourier, AReplyWithoutEndIsRefusedPastABound) {
    const std::string lines[] = {"X-More: headers\r\n", "1234567890abcdef"};
    for (const auto& line : lines) {
        const std::string head = line[0] == 'X' ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        RawServer server(head, line, std::chrono::milliseconds(0));
        const HttpReply reply = sendHttp("http://127.0.0.1:" + std::to_string(server.port), {"GET", "/", {}, {}, {}});
        EXPECT_EQ(reply.status, 0) << line;
        EXPECT_EQ(describeProblem(reply.failure), "the reply is longer than 256 KiB") << line;
    }
}

// One byte a second keeps every read in time: the end's bound still gives it up.
TEST(HttpCourier, ATricklingServerHoldsNoEnd) {
    RawServer server("HTTP/1.1 200 OK\r\n", "x", std::chrono::milliseconds(1000));
    Courier courier;
    courier.post([&] { courier.send("http://127.0.0.1:" + std::to_string(server.port), {"GET", "/", {}, {}, {}}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(courier.finish({std::chrono::steady_clock::now() + std::chrono::seconds(1), {}}), 1u);
}
#endif

}  // namespace
}  // namespace kestrion
