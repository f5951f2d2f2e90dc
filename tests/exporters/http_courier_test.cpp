#include "exporters/http_courier.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>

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
    EXPECT_TRUE(reply.error.empty()) << reply.error;
}

TEST_F(HttpCourierTest, AReplyWithoutABodyKeepsItsStatus) {
    const HttpReply reply = sendHttp(base(), {"POST", "/write", "kestrion x=1\n", "text/plain", {}});
    EXPECT_EQ(reply.status, 204);
    EXPECT_TRUE(reply.error.empty()) << reply.error;
}

TEST_F(HttpCourierTest, AbandonCutsTheRequestUnderWayAndDropsTheQueue) {
    Courier courier;
    std::atomic<int> cut{0};
    const auto job = [&] {
        const HttpReply reply = courier.send(base(), {"GET", "/hung", {}, {}, {}});
        if (reply.abandoned && reply.status == 0) ++cut;  // no answer waited for
    };
    courier.post(job);
    courier.post(job);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first is under way
    EXPECT_EQ(courier.abandon(), 2u);
    EXPECT_EQ(cut, 1);  // the one under way; the queued one never ran
}

}  // namespace
}  // namespace kestrion
