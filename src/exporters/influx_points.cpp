/*
 * Writes readings as InfluxDB line protocol, checks the URL and tag a user gives, builds the POST
 * that carries the lines and sorts the server's reply into sent, failed or refused. The functions
 * share no state, but two of them lean on a check made before: influxWriteRequest needs a URL that
 * influxUrlProblem has passed, and influxLine a name that influxTagProblem has passed, since
 * neither looks again.
 */
#include "exporters/influx_points.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "exporters/network_address.h"

#include "monitor/number_format.h"

namespace kestrion {
namespace {

// A tag value escapes what would end it; field keys are our own names and need nothing.
std::string escapedTag(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == ',' || c == '=' || c == ' ') out += '\\';
        out += c;
    }
    return out;
}

// The server's own words of a refusal: 1.x says {"error": ...}, 2.x {"message": ...}.
std::string serverSays(const std::string& body) {
    // With exceptions off, a body that is not JSON gives a discarded value, which is no object, so
    // a proxy's HTML page falls through to the last return and is shown as it came.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object()) {
        for (const char* key : {"error", "message"}) {
            if (json.contains(key) && json[key].is_string()) return printableReply(json[key].get<std::string>());
        }
    }
    return printableReply(body);
}

}  // namespace

std::string influxLine(const Reading& reading, const std::string& device) {
    std::string fields;
    const auto field = [&fields](std::string_view key, double value) {
        fields.append(fields.empty() ? "" : ",").append(key).append("=").append(formatNumber(value));
    };
    for (const auto& q : quantities()) {
        // The test is for presence, not for the number: a reading of 0 is still written.
        if (const auto value = reading[q.quantity]) field(q.key, *value);
        if (q.quantity == Quantity::DoseRate && reading.doseRateMicroSievert()) {
            field("dose_rate_uSv_h", *reading.doseRateMicroSievert());
        }
    }
    // Line protocol needs at least one field, so a line with only the tag would be rejected.
    if (fields.empty()) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(reading.time.time_since_epoch()).count();
    return "kestrion,device=" + escapedTag(device) + " " + fields + " " + std::to_string(seconds) + "000000000";
}

std::string influxUrlProblem(const std::string& text) {
    const std::string usage = "--influx takes http://HOST:8086/write?db=NAME (InfluxDB 1.x) or "
                              "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x and later)";
    if (text.find_first_of("@ \r\n") != std::string::npos) {
        return "--influx takes no user or space in the URL; the token goes in --influx-token-file";
    }
    const auto url = parseUrl(text, {{"http", 80}, {"https", 443}});
    if (!url) return usage;
    const auto endsWith = [&url](std::string_view end) {
        // The size is compared first because the subtraction would wrap for a shorter path. Only
        // the end counts, so a server behind a prefix, as in /influx/write, passes too.
        return url->path.size() >= end.size() && url->path.compare(url->path.size() - end.size(), end.size(), end) == 0;
    };
    // Each parameter follows a '&' or the start. (Appended piece by piece: GCC 12 warns
    // wrongly of an overlapping copy in "&" + text.)
    std::string query = "&";
    query += url->query;
    // The '&' in front and the '=' behind make this match a whole name: db=home is found but
    // mydb=home is not, and precision=s is not taken for p=.
    const auto has = [&query](std::string_view parameter) {
        std::string key = "&";
        key.append(parameter).append("=");
        return query.find(key) != std::string::npos;
    };
    const bool v2 = endsWith("/api/v2/write") && has("bucket");
    if (!v2 && !(endsWith("/write") && has("db"))) return usage;
    if (has("p")) {
        return "--influx takes no password in the URL (p=): it would show in every process list; put the token in "
               "--influx-token-file";
    }
    return {};
}

std::string influxTagProblem(const std::string& name) {
    if (name.empty()) return "--influx-tag takes a name";
    // Unsigned, so that the bytes of a UTF-8 name, 0x80 and up, do not turn negative and count as
    // control characters.
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') return "--influx-tag takes no control character or backslash";
    }
    return {};
}

HttpRequest influxWriteRequest(const std::string& url, const std::string& token, const std::string& lines) {
    // The URL must have a '?': without one, the second substr below would throw std::out_of_range.
    const auto question = url.find('?');
    HttpRequest request{"POST", splitBase(url.substr(0, question)).second + url.substr(question), lines,
                        "text/plain; charset=utf-8", {}};
    if (!token.empty()) request.headers.emplace_back("Authorization", "Token " + token);
    return request;
}

UploadVerdict judgeInfluxReply(int status, const std::string& body, const std::string& error) {
    if (status == 0) return {UploadVerdict::Failed, error};
    if (status >= 200 && status < 300) return {UploadVerdict::Sent, {}};
    const std::string said = serverSays(body);
    const std::string code = "HTTP " + std::to_string(status) + (said.empty() ? "" : ": " + said);
    // 408 and 429 are 4xx but speak of the moment, not of the points, so they must be tested
    // before the refusals below.
    if (status >= 500 || status == 429 || status == 408) return {UploadVerdict::Failed, code};
    if (status == 401 || status == 403) {
        return {UploadVerdict::Refused, code + "; check the token (--influx-token-file or KESTRION_INFLUX_TOKEN) and "
                                               "that it may write there"};
    }
    if (status == 404) {
        return {UploadVerdict::Refused, code + "; check db= or org= and bucket= in the URL, and that the database "
                                               "or bucket exists"};
    }
    return {UploadVerdict::Refused, code + "; the server does not take these points"};
}

}  // namespace kestrion
