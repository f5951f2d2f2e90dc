#include "exporters/metrics/http_request_head.h"

#include <algorithm>
#include <cctype>

namespace kestrion {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether a comma-separated header value holds `token` ("keep-alive, Upgrade").
bool holdsToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const std::size_t comma = std::min(value.find(','), value.size());
        if (sameLetters(trimmed(value.substr(0, comma)), token)) return true;
        value.remove_prefix(std::min(comma + 1, value.size()));
    }
    return false;
}

}  // namespace

RequestHead readRequestHead(std::string_view received, std::size_t limit) {
    RequestHead head;
    std::size_t at = 0;
    // Empty lines before a request are allowed, and some clients send one after a body.
    while (at < received.size() && (received[at] == '\r' || received[at] == '\n') && at < limit) ++at;
    std::string_view rest = received.substr(at);
    const auto nextLine = [&](std::string_view& line) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return false;
        line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rest.remove_prefix(end + 1);
        return true;
    };
    // Past the bound, whether its end has come or not.
    const auto past = [&](bool ended) { return ended ? received.size() - rest.size() > limit : received.size() > limit; };
    const auto ending = [&](RequestHead::Verdict verdict) {
        head.verdict = verdict;
        return head;
    };

    std::string_view line;
    bool ended = nextLine(line);
    if (past(ended)) return ending(RequestHead::Verdict::LineTooLong);
    if (!ended) return ending(RequestHead::Verdict::Incomplete);
    const std::size_t space = line.find(' '), lastSpace = line.rfind(' ');
    if (space == std::string_view::npos || lastSpace == space) return ending(RequestHead::Verdict::Bad);
    head.method = line.substr(0, space);
    head.target = line.substr(space + 1, lastSpace - space - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (version == "HTTP/1.0") {
        head.keepAlive = false;
    } else if (version != "HTTP/1.1" || head.method.empty() || head.target.empty()) {
        return ending(RequestHead::Verdict::Bad);
    }
    for (;;) {
        ended = nextLine(line);
        if (past(ended)) return ending(RequestHead::Verdict::TooLarge);
        if (!ended) return ending(RequestHead::Verdict::Incomplete);
        if (line.empty()) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return ending(RequestHead::Verdict::Bad);
        const std::string_view name = line.substr(0, colon), value = trimmed(line.substr(colon + 1));
        if (sameLetters(name, "Connection")) {
            if (holdsToken(value, "keep-alive")) head.keepAlive = true;
            if (holdsToken(value, "close")) head.keepAlive = false;
        } else if (sameLetters(name, "Transfer-Encoding") || (sameLetters(name, "Content-Length") && value != "0")) {
            head.body = true;
        }
    }
    head.length = received.size() - rest.size();
    return ending(RequestHead::Verdict::Complete);
}

}  // namespace kestrion
