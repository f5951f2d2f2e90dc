#include "exporters/maps/map_services.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

Reading reading(std::optional<double> cpm, std::optional<double> dose, std::time_t at) {
    Reading r;
    r.time = std::chrono::system_clock::from_time_t(at);
    r.values[static_cast<std::size_t>(Quantity::PulsesPerMinute)] = cpm;
    r.values[static_cast<std::size_t>(Quantity::DoseRate)] = dose;
    return r;
}

// Two readings of a period and one without counts, which the maps cannot use.
PeriodMeans aPeriod() {
    PeriodMeans means;
    means.add(reading(30, 25, 1797426000));
    means.add(reading(std::nullopt, 999, 1797426005));
    means.add(reading(35, 28, 1797426010));
    return means;
}

TEST(MapUpload, RequestsOfEachService) {
    MapAccount radmon{MapService::Radmon, "https://radmon.org", "meter one", "p&ss word/1", {}, {}, {}, {}, 0, 0};
    MapAccount gmcmap{MapService::Gmcmap, "http://127.0.0.1:8080/mirror/", {}, {}, "01234", "56789", {}, {}, 0, 0};
    MapAccount safecast{MapService::Safecast, "https://api.safecast.org", {}, {}, {}, {}, "k3y", "77", 55.75, -37.5};
    struct Case { const MapAccount& account; const char* method; const char* target; const char* body; };
    const Case cases[] = {
        {radmon, "GET", "/radmon.php?function=submit&user=meter%20one&password=p%26ss%20word%2F1&value=33&unit=CPM", ""},
        {gmcmap, "GET", "/mirror/log2.asp?AID=01234&GID=56789&CPM=33&ACPM=32.5&uSV=0.265", ""},
        {safecast, "POST", "/measurements.json?api_key=k3y",
         R"({"latitude":55.75,"longitude":-37.5,"value":33,"unit":"cpm","captured_at":"2026-12-16T13:00:10Z","device_id":"77"})"},
    };
    for (const auto& c : cases) {
        const auto request = uploadRequest(c.account, aPeriod());
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
    }
    EXPECT_EQ(uploadRequest(safecast, aPeriod()).contentType, "application/json");

    PeriodMeans countsOnly;
    countsOnly.add(reading(12, std::nullopt, 0));
    EXPECT_EQ(uploadRequest(gmcmap, countsOnly).target, "/mirror/log2.asp?AID=01234&GID=56789&CPM=12&ACPM=12");
    EXPECT_TRUE(PeriodMeans().empty());
    PeriodMeans noCounts;
    noCounts.add(reading(std::nullopt, 20, 0));
    EXPECT_TRUE(noCounts.empty());
}

TEST(MapUpload, RepliesJudged) {
    const MapAccount radmon{MapService::Radmon, "", "u", "hunter2", {}, {}, {}, {}, 0, 0};
    const MapAccount gmcmap{MapService::Gmcmap, "", {}, {}, "1", "2", {}, {}, 0, 0};
    const MapAccount safecast{MapService::Safecast, "", {}, {}, {}, {}, "s3cret", {}, 0, 0};
    using K = UploadVerdict::Kind;
    struct Case { const MapAccount& account; int status; const char* body; const char* error; K kind; const char* why; };
    const Case cases[] = {
        {radmon, 200, "<html>OK<br></html>", "", K::Sent, ""},
        {radmon, 200, "Incorrect login.", "", K::Refused, "check --radmon-user"},
        {radmon, 200, "Please register first", "", K::Refused, "made at radmon.org"},
        {radmon, 500, "oops\r\nmore", "", K::Failed, "HTTP status 500: oops  more"},
        {radmon, 0, "", "no connection to the server", K::Failed, "no connection to the server"},
        {gmcmap, 200, "OK.", "", K::Sent, ""},
        {gmcmap, 200, "ERR1.", "", K::Refused, "--gmcmap-account"},
        {gmcmap, 200, "ERR2.", "", K::Refused, "--gmcmap-counter"},
        {gmcmap, 502, "", "", K::Failed, "HTTP status 502"},
        {safecast, 201, "{}", "", K::Sent, ""},
        {safecast, 401, "", "", K::Refused, "KESTRION_SAFECAST_KEY"},
        {safecast, 403, "", "", K::Refused, "HTTP 403"},
        {safecast, 422, R"({"errors":{"latitude":["must be less than or equal to 90"]}})", "", K::Refused,
         "latitude: must be less than or equal to 90"},
        {safecast, 422, R"({"value":["can't be blank"],"unit":"is not included"})", "", K::Refused,
         "unit: is not included; value: can't be blank"},
        {safecast, 200, "", "", K::Failed, "HTTP status 200"},
        // Only the service's own answer is success, and only a refusal's status refuses.
        {radmon, 200, "NOT OK, upload rejected", "", K::Failed, "HTTP status 200: NOT OK, upload rejected"},
        {radmon, 500, "<html>Server error: please register a bug</html>", "", K::Failed, "HTTP status 500"},
        {gmcmap, 503, "ERR1", "", K::Failed, "HTTP status 503"},
        {gmcmap, 200, "NOT OK", "", K::Failed, "HTTP status 200"},
        // A server that echoes what it was sent never makes a secret printed.
        {radmon, 200, "Incorrect login for password hunter2", "", K::Refused, "password ***"},
        {safecast, 500, "bad key s3cret", "", K::Failed, "bad key ***"},
    };
    for (const auto& c : cases) {
        const UploadProblem failure = *c.error ? UploadProblem{.kind = UploadProblem::Kind::NoConnection} : UploadProblem{};
        const auto verdict = judgeUploadReply(c.account, c.status, c.body, failure);
        EXPECT_EQ(verdict.kind, c.kind) << c.body;
        EXPECT_NE(describeProblem(verdict.problem).find(c.why), std::string::npos) << describeProblem(verdict.problem);
        EXPECT_EQ(describeProblem(verdict.problem).find("hunter2"), std::string::npos);
        EXPECT_EQ(describeProblem(verdict.problem).find("s3cret"), std::string::npos);
    }
}

// Masked before the reply is cut to be shown, in each form a server may echo it.
TEST(MapUpload, NoPartOfASecretShowsInAnyForm) {
    const MapAccount a{MapService::Radmon, "", "u", "hunter2&<'\">", {}, {}, {}, {}, 0, 0};
    const std::string padding(185, 'x');
    for (const std::string& echoed : {std::string("hunter2&<'\">"), std::string("hunter2%26%3C%27%22%3E"),
                                      std::string("hunter2%26%3c%27%22%3e"), std::string("hunter2&amp;&lt;&#39;&quot;&gt;"),
                                      std::string("hunter2&amp;&lt;&#x27;&#34;&gt;")}) {
        const auto verdict = judgeUploadReply(a, 500, padding + "&password=" + echoed + "&value=1", {});
        EXPECT_EQ(describeProblem(verdict.problem).find("hunt"), std::string::npos) << describeProblem(verdict.problem);
        EXPECT_NE(describeProblem(verdict.problem).find("password=***"), std::string::npos) << describeProblem(verdict.problem);
    }
}

TEST(MapUpload, SecretsHiddenPlainAndEncoded) {
    const MapAccount a{MapService::Radmon, "", "u", "p&ss word", {}, {}, {}, {}, 0, 0};
    EXPECT_EQ(withoutSecrets(uploadRequest(a, aPeriod()).target, a),
              "/radmon.php?function=submit&user=u&password=***&value=33&unit=CPM");
    EXPECT_EQ(withoutSecrets("told p&ss word twice: p&ss word", a), "told *** twice: ***");
}

TEST(MapUpload, BaseSplitAndRepliesMadePrintable) {
    EXPECT_EQ(splitBase("https://radmon.org"), (std::pair<std::string, std::string>{"https://radmon.org", ""}));
    EXPECT_EQ(splitBase("http://[::1]:8080/a/b/"), (std::pair<std::string, std::string>{"http://[::1]:8080", "/a/b"}));
    EXPECT_EQ(printableReply("  \x1b[31mred\x07\n"), "[31mred");
    EXPECT_EQ(printableReply(std::string(1000, 'x')).size(), 200u);
}

}  // namespace
}  // namespace kestrion
