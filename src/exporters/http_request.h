#pragma once
// A request to a web service as its users build it, and the reply's text as it may be shown.
#include <string>
#include <utility>
#include <vector>

#include "monitor/output_news.h"

namespace kestrion {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string target;  // path and query, to be put after the base's scheme and host
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What a service's reply means: taken, a failure worth another try, or a refusal that trying
// again will not mend.
struct UploadVerdict {
    enum Kind { Sent, Failed, Refused } kind = Failed;
    UploadProblem problem{};  // why, when not sent
};

// Every byte but letters, digits and -_.~ as %XX.
std::string urlEncoded(const std::string& text);

// Text as it may be shown (a target, a server's reply): `secret`, plain, URL-encoded or
// HTML-escaped, replaced by "***".
std::string withoutSecret(std::string text, const std::string& secret);

// "scheme://host[:port]" and the path after it ("" or "/mirror").
std::pair<std::string, std::string> splitBase(const std::string& base);

// Text from a server as it may be printed: one line, no control bytes, at most 200 bytes.
std::string printableReply(const std::string& text);

}  // namespace kestrion
