// Points in line protocol, the write URLs taken, and what each reply of a server means.
#include "exporters/influx/influx_points.h"

#include <gtest/gtest.h>

#include "tests/protocol/sample_reply.h"

namespace kestrion {
namespace {

const auto kAt = std::chrono::system_clock::time_point(std::chrono::seconds(1'797'000'000));

TEST(InfluxPoints, AReadingIsOneLineOfItsValuesAtItsSecond) {
    Reading reading = readingFrom(completeReply(), kAt + std::chrono::milliseconds(700), 60);
    const std::string line = influxLine(reading, "ttyUSB0");
    EXPECT_EQ(line.rfind("kestrion,device=ttyUSB0 dose_rate_uR_h=", 0), 0u) << line;
    EXPECT_NE(line.find(",dose_rate_uSv_h="), std::string::npos) << line;
    EXPECT_NE(line.find(",pressure=745,pressure_min=740,"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 20), " 1797000000000000000");  // the CSV's second, in ns
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2);

    // A missing value is left out, never written as 0; a name is escaped where it would end the tag.
    reading.values[static_cast<std::size_t>(Quantity::PressureCurrent)].reset();
    const std::string named = influxLine(reading, "my meter,1=a");
    EXPECT_EQ(named.rfind("kestrion,device=my\\ meter\\,1\\=a dose_rate_uR_h=", 0), 0u) << named;
    EXPECT_EQ(named.find(",pressure="), std::string::npos) << named;

    // Where the URL asks for another precision, the second is written in it.
    for (const auto& [url, end] : {std::pair{"http://h/write?db=k&precision=s", " 1797000000"},
                                   std::pair{"http://h/write?precision=ms&db=k", " 1797000000000"},
                                   std::pair{"http://h/api/v2/write?org=o&bucket=b&precision=us", " 1797000000000000"},
                                   std::pair{"http://h/write?db=k", " 1797000000000000000"}}) {
        const std::string written = influxLine(reading, "ttyUSB0", influxTimeDigits(url));
        EXPECT_EQ(written.substr(written.rfind(' ')), end) << url;
    }

    reading.values = {};
    EXPECT_EQ(influxLine(reading, "ttyUSB0"), "");
}

TEST(InfluxPoints, WriteUrlsOfEachVersion) {
    const std::pair<const char*, bool> urls[] = {
        {"http://127.0.0.1:8086/write?db=kestrion", true},
        {"https://influx.example:8086/write?precision=s&db=kestrion", true},
        {"http://h:8086/api/v2/write?org=home&bucket=meters", true},
        {"http://h/influx/write?db=k", true},  // behind a proxy's path
        {"http://h:8086/write", false},
        {"http://h:8086/query?db=k", false},
        {"http://h:8086/write?bucket=k", false},
        {"http://h:8086/api/v2/write?org=home", false},
        {"ftp://h:8086/write?db=k", false},
        {"http://user@h:8086/write?db=k", false},
        {"http://h:8086/write?db=k#x", false},
        {"http://h:8086/write?db=k&u=me&p=secret", false},  // a password in the process list
        {"http://h:8086/write?db=k&%70=secret", false},     // the same, as the server decodes it
        {"http://h:8086/write?%64%62=k", true},
        {"http://h:8086/write?db=k&precision=ns", true},
        {"http://h:8086/write?db=k&precision=h", false},    // hours would merge a day's readings
        {"http://h:8086/write?db=k&precision=", false},
    };
    for (const auto& [url, taken] : urls) EXPECT_EQ(influxUrlProblem(url) == nullptr, taken) << url;

    for (const char* tag : {"", "a\nb", "a\\b"}) EXPECT_NE(influxTagProblem(tag), nullptr) << tag;
    EXPECT_EQ(influxTagProblem("Дача, кухня"), nullptr);
}

TEST(InfluxPoints, TheRequestCarriesThePathQueryAndToken) {
    const HttpRequest withToken = influxWriteRequest("http://h/influx/write?db=k", "s3cret", "kestrion x=1\n");
    EXPECT_EQ(withToken.method, "POST");
    EXPECT_EQ(withToken.target, "/influx/write?db=k");
    EXPECT_EQ(withToken.body, "kestrion x=1\n");
    ASSERT_EQ(withToken.headers.size(), 1u);
    EXPECT_EQ(withToken.headers[0], (std::pair<std::string, std::string>{"Authorization", "Token s3cret"}));
    EXPECT_TRUE(influxWriteRequest("http://h:8086/write?db=k", "", "x").headers.empty());
}

TEST(InfluxPoints, RepliesAreWrittenFailuresOrRefusalsThatSayWhatToCheck) {
    struct Case {
        int status;
        const char* body;
        UploadVerdict::Kind kind;
        const char* says;  // a part of the verdict's words
    };
    const Case cases[] = {
        {204, "", UploadVerdict::Sent, ""},
        {0, "", UploadVerdict::Failed, "no connection"},
        {500, "{\"error\":\"timeout\"}", UploadVerdict::Failed, "HTTP 500: timeout"},
        {503, "", UploadVerdict::Failed, "HTTP 503"},
        {429, "", UploadVerdict::Failed, "HTTP 429"},
        {401, "{\"error\":\"authorization failed\"}", UploadVerdict::Refused, "check the token"},
        {404, "{\"error\":\"database not found: \\\"x\\\"\"}", UploadVerdict::Refused, "database not found: \"x\"; check db="},
        {404, "{\"code\":\"not found\",\"message\":\"bucket \\\"b\\\" not found\"}", UploadVerdict::Refused, "bucket \"b\" not found"},
        {400, "{\"error\":\"partial write: field type conflict\"}", UploadVerdict::Refused, "field type conflict"},
    };
    for (const auto& c : cases) {
        const UploadVerdict verdict = judgeInfluxReply(c.status, c.body, c.status ? UploadProblem{} : UploadProblem{.kind = UploadProblem::Kind::NoConnection}, "t0k");
        EXPECT_EQ(verdict.kind, c.kind) << c.status << " " << c.body;
        EXPECT_NE(describeProblem(verdict.problem).find(c.says), std::string::npos) << describeProblem(verdict.problem);
    }
    // A token that the server echoes, as sent or escaped in its JSON, is never told.
    for (const char* body : {"{\"error\":\"token s3cr+t/x is invalid\"}", "{\"message\":\"token s3cr\\u002bt/x\"}",
                             "Authorization: Token s3cr%2Bt%2Fx"}) {
        const UploadVerdict verdict = judgeInfluxReply(401, body, {}, "s3cr+t/x");
        EXPECT_EQ(describeProblem(verdict.problem).find("s3cr"), std::string::npos) << describeProblem(verdict.problem);
        EXPECT_NE(describeProblem(verdict.problem).find("***"), std::string::npos) << describeProblem(verdict.problem);
    }
}

}  // namespace
}  // namespace kestrion
