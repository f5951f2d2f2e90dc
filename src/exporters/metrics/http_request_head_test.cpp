#include "exporters/metrics/http_request_head.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrion {
namespace {

using Verdict = RequestHead::Verdict;

TEST(RequestHeadTest, ReadsWhatClientsSend) {
    const struct {
        std::string sent;
        Verdict verdict;
        std::size_t length;  // of the head, when complete
        const char* target;
        bool keepAlive, body;
    } cases[] = {
        {"GET /metrics HTTP/1.1\r\nHost: x\r\n\r\nGET /", Verdict::Complete, 34, "/metrics", true, false},
        {"\r\nGET / HTTP/1.1\n\n", Verdict::Complete, 18, "/", true, false},  // bare LFs, a CRLF before
        {"GET /metrics HTTP/1.1\r\nHost: x\r\n", Verdict::Incomplete, 0, "", true, false},
        {"GET /metr", Verdict::Incomplete, 0, "", true, false},
        {"GET / HTTP/1.0\r\n\r\n", Verdict::Complete, 18, "/", false, false},
        {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", Verdict::Complete, 42, "/", true, false},
        {"GET / HTTP/1.1\r\nconnection:  close \r\n\r\n", Verdict::Complete, 39, "/", false, false},
        {"GET / HTTP/1.1\r\nConnection: keep-alive, close\r\n\r\n", Verdict::Complete, 49, "/", false, false},
        {"GET /?a=1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", Verdict::Complete, 41, "/?a=1", true, false},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Verdict::Complete, 46, "/", true, true},
        {"GET / HTTP/1.1\r\nContent-Length: 12\r\n\r\n", Verdict::Complete, 38, "/", true, true},
        {"GET / HTTP/1.2\r\n\r\n", Verdict::Bad, 0, "", true, false},
        {"GET /\r\n\r\n", Verdict::Bad, 0, "", true, false},
        {"GET  HTTP/1.1\r\n\r\n", Verdict::Bad, 0, "", true, false},
        {"GET / HTTP/1.1\r\n: x\r\n\r\n", Verdict::Bad, 0, "", true, false},
    };
    for (const auto& c : cases) {
        const RequestHead head = readRequestHead(c.sent, 8192);
        EXPECT_EQ(head.verdict, c.verdict) << c.sent;
        if (c.verdict != Verdict::Complete) continue;
        EXPECT_EQ(head.length, c.length) << c.sent;
        EXPECT_EQ(head.method, "GET") << c.sent;
        EXPECT_EQ(head.target, c.target) << c.sent;
        EXPECT_EQ(head.keepAlive, c.keepAlive) << c.sent;
        EXPECT_EQ(head.body, c.body) << c.sent;
    }
}

// Past the bound it is refused as soon as the bound is passed, whether or not a line has
// ended, so that nothing longer need be kept; within it, a head is whole however it is cut.
TEST(RequestHeadTest, RefusesAHeadPastItsBound) {
    const std::string line = "GET / HTTP/1.1\r\n", header = "X-A: " + std::string(70, 'a') + "\r\n";
    std::string fits = line;
    while (fits.size() + header.size() + 2 <= 200) fits += header;
    fits += "\r\n";
    EXPECT_EQ(readRequestHead(fits, 200).verdict, Verdict::Complete);
    EXPECT_EQ(readRequestHead(fits + header, 200).verdict, Verdict::Complete) << "what follows is the next request";
    EXPECT_EQ(readRequestHead(fits.substr(0, fits.size() - 2) + header + "\r\n", 200).verdict, Verdict::TooLarge);
    EXPECT_EQ(readRequestHead(line + std::string(300, 'b'), 200).verdict, Verdict::TooLarge) << "no end yet";
    EXPECT_EQ(readRequestHead("GET /" + std::string(300, 'c'), 200).verdict, Verdict::LineTooLong);
    EXPECT_EQ(readRequestHead(std::string(300, '\n'), 200).verdict, Verdict::LineTooLong);
    for (std::size_t cut = 0; cut < fits.size(); ++cut) {
        ASSERT_EQ(readRequestHead(fits.substr(0, cut), 200).verdict, Verdict::Incomplete) << cut;
    }
}

}  // namespace
}  // namespace kestrion
