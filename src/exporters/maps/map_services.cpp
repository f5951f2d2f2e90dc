#include "exporters/maps/map_services.h"
#include "exporters/maps/map_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "calendar/broken_down_time.h"
#include "monitor/number_format.h"

namespace kestrion {
namespace {

// Halves round away from zero: a mean of 27.5 is sent as 28.
std::string roundedCpm(const PeriodMeans& means) { return std::to_string(std::llround(means.cpm())); }

// The Z in the format says UTC, so the fields must come from utcTime and not from local time. The
// text is 20 characters for a four-digit year, as in 2026-01-31T08:05:09Z.
std::string utcIso(std::chrono::system_clock::time_point time) {
    const std::tm tm = utcTime(std::chrono::system_clock::to_time_t(time));
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text of a reply without its HTML tags, trimmed: "<html>OK<br></html>" is "OK".
std::string replyText(const std::string& body) {
    std::string text;
    // A '<' that is never closed swallows the rest of the body, and a lone '>' is dropped.
    bool inTag = false;
    for (const char c : body) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) text += c;
    }
    // A body of tags and white space alone has no first character; the early way out keeps substr
    // from being called with npos, which would throw.
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only the service's own answer is success: "NOT OK, upload rejected" is none.
bool answeredOk(int status, const std::string& body) { return status == 200 && replyText(body).rfind("OK", 0) == 0; }

// A refusal comes with a refusal's status; a 5xx page that happens to hold the words is a
// failure, tried again.
bool refusal(int status) { return status >= 200 && status < 300; }

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Safecast's 422 names the fields it rejected: {"latitude": ["must be ..."]}, possibly under "errors".
std::string rejectedFields(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return printableReply(body);
    // With {"errors": {"latitude": ["is blank", "is no number"]}} the loop runs over the inner
    // object and gives "latitude: is blank is no number"; further fields follow after "; ".
    const auto& fields = json.contains("errors") && json["errors"].is_object() ? json["errors"] : json;
    std::string out;
    for (const auto& [field, problems] : fields.items()) {
        // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "literal" + std::string&&.
        out.append(out.empty() ? "" : "; ").append(field).append(":");
        // A problem that stands alone is wrapped in an array, so both shapes go through one loop.
        // What is not a string is dumped as JSON, since get would throw on it.
        for (const auto& problem : problems.is_array() ? problems : nlohmann::json::array({problems})) {
            out.append(" ").append(problem.is_string() ? problem.get<std::string>() : problem.dump());
        }
    }
    return printableReply(out);
}

using Problem = UploadProblem::Kind;

UploadVerdict otherwise(int status, const std::string& body) {
    return {UploadVerdict::Failed, {.kind = Problem::Status, .status = status, .said = printableReply(body)}};
}

UploadVerdict refused(const OutputWords& words, int status, std::string said = {}) {
    return {UploadVerdict::Refused, {.kind = Problem::Own, .status = status, .said = std::move(said), .words = &words}};
}

UploadVerdict judged(const MapAccount& a, int status, const std::string& body) {
    const std::string reply = printableReply(body);
    switch (a.service) {
    case MapService::Radmon:
        if (refusal(status) && (contains(lowered(body), "incorrect login") || contains(lowered(body), "register"))) {
            return refused(kLoginRefused, status, reply);
        }
        if (answeredOk(status, body)) return {UploadVerdict::Sent, {}};
        return otherwise(status, body);
    case MapService::Gmcmap:
        if (refusal(status) && contains(body, "ERR1")) {
            return refused(kAccountUnknown, status);
        }
        if (refusal(status) && contains(body, "ERR2")) {
            return refused(kCounterUnknown, status);
        }
        if (answeredOk(status, body)) return {UploadVerdict::Sent, {}};
        return otherwise(status, body);
    case MapService::Safecast:
        if (status == 201) return {UploadVerdict::Sent, {}};
        if (status == 401 || status == 403) {
            return refused(kKeyRefused, status);
        }
        if (status == 422) {
            return refused(kFieldsRejected, status, rejectedFields(body));
        }
        return otherwise(status, body);
    }
    return otherwise(status, body);
}

}  // namespace

const MapServiceFacts& mapServiceFacts(MapService service) {
    // The result of find_if is used without a test for the end, so every MapService needs its row
    // in kMapServices.
    return *std::find_if(std::begin(kMapServices), std::end(kMapServices),
                         [service](const MapServiceFacts& facts) { return facts.service == service; });
}

void PeriodMeans::add(const Reading& reading) {
    const auto cpm = reading[Quantity::PulsesPerMinute];
    if (!cpm) return;  // the maps are about counts; a reading without them adds nothing
    cpmSum_ += *cpm;
    ++cpmCount_;
    // The dose has its own count, because a reading may bring counts without a dose rate. Readings
    // of 20, 25 and 30 cpm, of which two carry 18 and 22 µR/h, give means of 25 cpm and 20 µR/h.
    if (const auto dose = reading[Quantity::DoseRate]) {
        doseSum_ += *dose;
        ++doseCount_;
    }
    last_ = reading.time;
}

std::optional<double> PeriodMeans::doseRate_uR_h() const {
    // No dose in the whole period gives no value rather than a division by zero, and the gmcmap
    // request then leaves uSV out.
    if (doseCount_ == 0) return std::nullopt;
    return doseSum_ / doseCount_;
}

HttpRequest uploadRequest(const MapAccount& a, const PeriodMeans& means) {
    // The path of a mirror stays in front of the service's own: a base ending in /maps gives
    // /maps/radmon.php.
    const std::string path = splitBase(a.base).second;
    switch (a.service) {
    case MapService::Radmon:
        return {"GET", path + "/radmon.php?function=submit&user=" + urlEncoded(a.user) + "&password=" +
                           urlEncoded(a.password) + "&value=" + roundedCpm(means) + "&unit=CPM", {}, {}, {}};
    case MapService::Gmcmap: {
        std::string target = path + "/log2.asp?AID=" + urlEncoded(a.account) + "&GID=" + urlEncoded(a.counter) +
                             "&CPM=" + roundedCpm(means) + "&ACPM=" + formatNumber(means.cpm(), 2);
        // 100 µR/h are taken as 1 µSv/h, so 27 becomes 0.27.
        if (const auto dose = means.doseRate_uR_h()) target += "&uSV=" + formatNumber(*dose / 100, 4);
        return {"GET", target, {}, {}, {}};
    }
    case MapService::Safecast: {
        // The ordered type keeps the fields as written here. The time is that of the last counted
        // reading, not that of the sending.
        nlohmann::ordered_json body{{"latitude", a.latitude}, {"longitude", a.longitude},
                                    {"value", std::llround(means.cpm())}, {"unit", "cpm"},
                                    {"captured_at", utcIso(means.last())}};
        if (!a.deviceId.empty()) body["device_id"] = a.deviceId;
        return {"POST", path + "/measurements.json?api_key=" + urlEncoded(a.key), body.dump(), "application/json", {}};
    }
    }
    return {};
}

std::string withoutSecrets(std::string text, const MapAccount& a) {
    return withoutSecret(withoutSecret(std::move(text), a.password), a.key);
}

UploadVerdict judgeUploadReply(const MapAccount& a, int status, const std::string& body, const UploadProblem& failure) {
    // A server may echo what it was sent: the secrets go before the reply is cut to be shown.
    UploadVerdict verdict = failure.kind == Problem::None ? judged(a, status, withoutSecrets(body, a))
                                                          : UploadVerdict{UploadVerdict::Failed, failure};
    verdict.problem.said = withoutSecrets(verdict.problem.said, a);
    return verdict;
}

}  // namespace kestrion
