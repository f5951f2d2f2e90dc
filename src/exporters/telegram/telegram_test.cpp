#include "exporters/telegram/telegram_delivery.h"
#include "exporters/alerts/alert_words.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/exporters/output_under_test.h"
#include "tests/exporters/stand_in_server.h"

namespace kestrion {
namespace {

using test::doseReading;

TEST(TelegramDelivery, SendsTheAlertToTheChatWithTheTokenInThePathAlone) {
    const AlertDelivery delivery = telegramDelivery("https://api.telegram.org", "123456:AAF-x_y", "-1001234567890");
    EXPECT_EQ(delivery.base, "https://api.telegram.org");
    const HttpRequest request = delivery.request({"Kestrion: dose rate 60 uR/h", "ttyUSB0: 60 мкР/ч"});
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/bot123456:AAF-x_y/sendMessage");
    EXPECT_EQ(request.contentType, "application/json");
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body["chat_id"], "-1001234567890");
    EXPECT_EQ(body["text"], "Kestrion: dose rate 60 uR/h\n\nttyUSB0: 60 мкР/ч");
}

// A token typed with a slash, a query or a space must not reach another path of the server.
TEST(TelegramDelivery, ATokensOddBytesStayInItsPath) {
    const auto target = telegramDelivery("http://proxy:8080/tg", "1:a/../x?y z", "@kestrion").request({"t", "m"}).target;
    EXPECT_EQ(target, "/tg/bot1:a%2F..%2Fx%3Fy%20z/sendMessage");
}

TEST(TelegramDelivery, AChatIsANumberOrAChannelsName) {
    for (const char* good : {"12345", "-1001234567890", "@kestrion", "@a_b_c_d"}) EXPECT_TRUE(isTelegramChat(good)) << good;
    for (const char* bad : {"", "-", "12a", "@abc", "@bad name", "@", "kestrion", "+7900"}) EXPECT_FALSE(isTelegramChat(bad)) << bad;
}

TEST(TelegramOutput, AChatThatIsNoneIsRefusedByItsOwnWords) {
    const test::OutputUnderTest telegram("telegram-chat", {{"telegram-chat", "my chat"}, {"telegram-token", "1:x"}});
    ASSERT_TRUE(telegram.problem);
    EXPECT_EQ(telegram.problem.id, "telegram-chat");
    EXPECT_EQ(describeOptionProblem(telegram.problem, {}), "takes a chat's number or a channel's @name");
    const test::OutputUnderTest noToken("telegram-chat", {{"telegram-chat", "12345"}});
    EXPECT_EQ(noToken.problem.kind, OptionProblem::Missing);
    EXPECT_EQ(noToken.problem.id, "telegram-token");
}

class TelegramStandIn : public ::testing::Test {
protected:
    test::OutputUnderTest open() {
        return {"telegram-chat", {{"telegram-chat", "@kestrion"}, {"telegram-token", "123:secret-token"},
                                  {"telegram-url", server.base()}, {"notify-above", "50"}}};
    }
    test::StandInServer server;
};

TEST_F(TelegramStandIn, TheLevelReachedIsSentAsTheBotApiTakesIt) {
    auto telegram = open();
    ASSERT_FALSE(telegram.problem);
    telegram.output().taken(doseReading(20));
    telegram.output().taken(doseReading(60));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/bot123:secret-token/sendMessage");
    const auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body["chat_id"], "@kestrion");
    EXPECT_EQ(body["text"].get<std::string>().rfind("Kestrion: dose rate 60 uR/h\n\n", 0), 0u);
    ASSERT_EQ(telegram.news().size(), 1u);
    EXPECT_EQ(telegram.news()[0].state, OutputNews::State::Working);
}

// A refused token is told with the server's name and status, never the token.
TEST_F(TelegramStandIn, ARefusedTokenIsToldWithoutTheToken) {
    server.reply(401, R"({"ok":false,"error_code":401,"description":"Unauthorized"})");
    auto telegram = open();
    telegram.output().taken(doseReading(60));
    const auto news = telegram.news();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].words, &kAlertNotSent);
    EXPECT_EQ(news[0].problem.status, 401);
    const std::string told = describeNews(news[0]);
    EXPECT_NE(told.find(server.base()), std::string::npos) << told;
    EXPECT_EQ(told.find("secret-token"), std::string::npos) << told;
}

// A server that never answers holds no reading and no end: the end cuts it, and says so.
TEST_F(TelegramStandIn, AHungServerIsCutAtTheEnd) {
    server.hold = true;
    auto telegram = open();
    telegram.output().taken(doseReading(60));
    server.requests();  // under way
    telegram.output().finish({std::chrono::steady_clock::now() + std::chrono::milliseconds(200), {}});
    const auto news = telegram.news();
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.back().words, &kAlertsNotSent);
    EXPECT_EQ(news.back().count, 1u);
}

}  // namespace
}  // namespace kestrion
