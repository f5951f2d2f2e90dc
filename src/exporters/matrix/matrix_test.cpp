#include "exporters/matrix/matrix_delivery.h"
#include "exporters/alerts/alert_words.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/exporters/output_under_test.h"
#include "tests/exporters/stand_in_server.h"

namespace kestrion {
namespace {

using test::doseReading;

TEST(MatrixDelivery, PutsATextMessageInTheRoomEachWithItsOwnTransaction) {
    AlertDelivery delivery = matrixDelivery("https://matrix.example.org/base", "syt_token", "!room:example.org", "kestrion.7");
    EXPECT_EQ(delivery.base, "https://matrix.example.org");
    const HttpRequest first = delivery.request({"Kestrion: dose rate 60 uR/h", "ttyUSB0: 60 мкР/ч"});
    const HttpRequest second = delivery.request({"Kestrion: the meter is back", "ttyUSB0"});
    EXPECT_EQ(first.method, "PUT");
    EXPECT_EQ(first.target, "/base/_matrix/client/v3/rooms/%21room%3Aexample.org/send/m.room.message/kestrion.7.1");
    EXPECT_EQ(second.target.substr(second.target.rfind('/')), "/kestrion.7.2");
    ASSERT_EQ(first.headers.size(), 1u);
    EXPECT_EQ(first.headers[0], (std::pair<std::string, std::string>{"Authorization", "Bearer syt_token"}));
    const auto body = nlohmann::json::parse(first.body);
    EXPECT_EQ(body["msgtype"], "m.text");
    EXPECT_EQ(body["body"], "Kestrion: dose rate 60 uR/h\n\nttyUSB0: 60 мкР/ч");
}

TEST(MatrixDelivery, ARoomIsItsId) {
    for (const char* good : {"!abc:example.org", "!OGEhHVWSdvArJzumhm:matrix.org", "!a:b"}) EXPECT_TRUE(isMatrixRoomId(good)) << good;
    for (const char* bad : {"", "#room:example.org", "!room", "!:example.org", "!room:", "!ro om:x", "room:example.org"}) {
        EXPECT_FALSE(isMatrixRoomId(bad)) << bad;
    }
}

TEST(MatrixOutput, WhatCannotRunIsRefusedNamingTheOption) {
    struct Case {
        OptionValues values;
        OptionProblem::Kind kind;
        const char* id;
    };
    const Case cases[] = {
        {{{"matrix-room", "#alias:example.org"}, {"matrix-homeserver", "https://m.org"}, {"matrix-token", "t"}},
         OptionProblem::Wrong, "matrix-room"},
        {{{"matrix-room", "!a:m.org"}, {"matrix-homeserver", "matrix.org"}, {"matrix-token", "t"}}, OptionProblem::Wrong,
         "matrix-homeserver"},
        {{{"matrix-room", "!a:m.org"}, {"matrix-token", "t"}}, OptionProblem::Missing, "matrix-homeserver"},
        {{{"matrix-room", "!a:m.org"}, {"matrix-homeserver", "https://m.org"}}, OptionProblem::Missing, "matrix-token"},
        // A line break would begin a header of its own.
        {{{"matrix-room", "!a:m.org"}, {"matrix-homeserver", "https://m.org"}, {"matrix-token", "t\r\nX-Evil: 1"}},
         OptionProblem::Wrong, "matrix-token"},
    };
    for (const auto& c : cases) {
        const test::OutputUnderTest matrix("matrix-room", c.values);
        EXPECT_EQ(matrix.problem.kind, c.kind) << c.id;
        EXPECT_EQ(matrix.problem.id, c.id);
    }
}

class MatrixStandIn : public ::testing::Test {
protected:
    test::OutputUnderTest open() {
        return {"matrix-room", {{"matrix-room", "!room:example.org"}, {"matrix-homeserver", server.base()},
                                {"matrix-token", "secret-token"}, {"notify-above", "50"}}};
    }
    test::StandInServer server;
};

TEST_F(MatrixStandIn, TheLevelReachedIsSentToTheRoomWithTheToken) {
    auto matrix = open();
    ASSERT_FALSE(matrix.problem);
    matrix.output().taken(doseReading(60));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path.rfind("/_matrix/client/v3/rooms/!room:example.org/send/m.room.message/kestrion.", 0), 0u)
        << requests[0].path;
    EXPECT_EQ(requests[0].headers.find("Authorization")->second, "Bearer secret-token");
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["msgtype"], "m.text");
    EXPECT_EQ(matrix.news()[0].state, OutputNews::State::Working);
}

TEST_F(MatrixStandIn, ARefusedTokenIsToldWithoutTheToken) {
    server.reply(401, R"({"errcode":"M_UNKNOWN_TOKEN","error":"Invalid access token passed."})");
    auto matrix = open();
    matrix.output().taken(doseReading(60));
    const auto news = matrix.news();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].words, &kAlertNotSent);
    EXPECT_EQ(news[0].problem.status, 401);
    EXPECT_EQ(describeNews(news[0]).find("secret-token"), std::string::npos);
}

TEST_F(MatrixStandIn, AHungServerIsCutAtTheEnd) {
    server.hold = true;
    auto matrix = open();
    matrix.output().taken(doseReading(60));
    server.requests();
    matrix.output().finish({std::chrono::steady_clock::now() + std::chrono::milliseconds(200), {}});
    const auto news = matrix.news();
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.back().words, &kAlertsNotSent);
}

}  // namespace
}  // namespace kestrion
