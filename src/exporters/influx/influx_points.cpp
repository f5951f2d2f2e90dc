#include "exporters/influx/influx_points.h"
#include "exporters/influx/influx_words.h"

#include <cctype>
#include <chrono>
#include <map>
#include <string_view>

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
    // With exceptions off, a body that is not JSON gives a discarded value; it is no object, so
    // the raw text is shown instead.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_object()) {
        for (const char* key : {"error", "message"}) {
            if (json.contains(key) && json[key].is_string()) return printableReply(json[key].get<std::string>());
        }
    }
    return printableReply(body);
}

std::string percentDecoded(std::string_view text) {
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there: "%2F" becomes "/", while "%zz" or a "%4" at the end stays as
        // it is.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The URL's parameters as the server reads them: name to value, each percent-decoded.
std::map<std::string, std::string> parameters(std::string_view query) {
    std::map<std::string, std::string> found;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        // The last pair has no '&' behind it, so its length plus one would pass the end: for
        // "db=a" that is 5 of 4 characters, and min keeps it at 4.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const auto equals = pair.find('=');
        // emplace leaves an existing entry alone, so of a repeated name the first value stands. A
        // name without '=' is kept with an empty value.
        found.emplace(percentDecoded(pair.substr(0, equals)),
                      equals == std::string_view::npos ? "" : percentDecoded(pair.substr(equals + 1)));
    }
    return found;
}

// Digits after the second for each precision the server takes that keeps a reading's second.
const std::map<std::string, int> kPrecisions = {{"ns", 9}, {"n", 9}, {"us", 6}, {"u", 6}, {"ms", 3}, {"s", 0}};

}  // namespace

std::string influxLine(const Reading& reading, const std::string& device, int digits) {
    std::string fields;
    const auto field = [&fields](std::string_view key, double value) {
        fields.append(fields.empty() ? "" : ",").append(key).append("=").append(formatNumber(value));
    };
    for (const auto& q : quantities()) {
        if (const auto value = reading[q.quantity]) field(q.key, *value);
        // The dose rate gets a second field in a fixed unit, when the reading can be converted,
        // beside the one under the quantity's own key.
        if (q.quantity == Quantity::DoseRate && reading.doseRateMicroSievert()) {
            field("dose_rate_uSv_h", *reading.doseRateMicroSievert());
        }
    }
    // The line protocol needs at least one field per point; the empty result tells the caller to
    // skip this reading.
    if (fields.empty()) return {};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(reading.time.time_since_epoch()).count();
    // Appending zeros scales the whole seconds to the precision: with 3 digits, 1700000000 becomes
    // 1700000000000 milliseconds.
    return "kestrion,device=" + escapedTag(device) + " " + fields + " " + std::to_string(seconds) +
           std::string(static_cast<std::size_t>(digits), '0');
}

const OutputWords* influxUrlProblem(const std::string& text) {
    if (text.find_first_of("@ \r\n") != std::string::npos) return &kInfluxUserSpace;
    const auto url = parseUrl(text, {{"http", 80}, {"https", 443}});
    if (!url) return &kInfluxUrl;
    const auto endsWith = [&url](std::string_view end) {
        return url->path.size() >= end.size() && url->path.compare(url->path.size() - end.size(), end.size(), end) == 0;
    };
    const auto given = parameters(url->query);
    const auto has = [&given](const std::string& name) { return given.count(name) != 0; };
    const bool v2 = endsWith("/api/v2/write") && has("bucket");
    if (!v2 && !(endsWith("/write") && has("db"))) return &kInfluxUrl;
    // A password in the URL would show in every process list.
    if (has("p")) return &kInfluxPassword;
    if (has("precision") && !kPrecisions.count(given.at("precision"))) return &kInfluxPrecision;
    return nullptr;
}

int influxTimeDigits(const std::string& url) {
    const auto question = url.find('?');
    // Without the test for npos, adding 1 would wrap to 0 and the whole URL would be read as its
    // query.
    const auto given = parameters(question == std::string::npos ? std::string_view() : std::string_view(url).substr(question + 1));
    const auto precision = given.find("precision");
    // at() throws for an unknown precision, so the URL must have passed influxUrlProblem. Without
    // the parameter the timestamps are nanoseconds, hence 9.
    return precision == given.end() ? 9 : kPrecisions.at(precision->second);
}

const OutputWords* influxTagProblem(const std::string& name) {
    if (name.empty()) return &kTagEmpty;
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') return &kTagControl;
    }
    return nullptr;
}

HttpRequest influxWriteRequest(const std::string& url, const std::string& token, const std::string& lines) {
    const auto question = url.find('?');
    HttpRequest request{"POST", splitBase(url.substr(0, question)).second + url.substr(question), lines,
                        "text/plain; charset=utf-8", {}};
    if (!token.empty()) request.headers.emplace_back("Authorization", "Token " + token);
    return request;
}

UploadVerdict judgeInfluxReply(int status, const std::string& body, const UploadProblem& failure, const std::string& token) {
    if (status == 0) return {UploadVerdict::Failed, failure};
    if (status >= 200 && status < 300) return {UploadVerdict::Sent, {}};
    // A server may echo what it was sent: the token goes before the reply is cut to be shown.
    const std::string said = withoutSecret(serverSays(withoutSecret(body, token)), token);
    const auto verdict = [&](UploadVerdict::Kind kind, const OutputWords& words) {
        return UploadVerdict{kind, {.kind = UploadProblem::Kind::Own, .status = status, .said = said, .words = &words}};
    };
    if (status >= 500 || status == 429 || status == 408) return verdict(UploadVerdict::Failed, kInfluxBusy);
    if (status == 401 || status == 403) return verdict(UploadVerdict::Refused, kInfluxTokenRefused);
    if (status == 404) return verdict(UploadVerdict::Refused, kInfluxNoSuchPlace);
    return verdict(UploadVerdict::Refused, kInfluxPointsRefused);
}

}  // namespace kestrion
