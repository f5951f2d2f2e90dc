/*
 * Prepares the text that goes out in a request and cleans the text that comes back. The functions
 * keep no state and take and return strings by value or reference, so calls do not affect one
 * another. Hiding a secret builds on the URL encoding here, since a server may echo what it was
 * sent in that form. Hiding has to come before shortening a reply, as a secret cut in half would
 * no longer be found.
 */
#include "exporters/http_request.h"

#include <cctype>

namespace kestrion {
namespace {

// `numeric` picks between two spellings of the quotes, as HTML libraries differ: "&#34;" and
// "&#x27;" when true, "&quot;" and "&#39;" when false.
std::string htmlEscaped(const std::string& text, bool numeric) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += numeric ? "&#34;" : "&quot;"; break;
        case '\'': out += numeric ? "&#x27;" : "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Lowers just the two digits after each '%', so "A%2F" becomes "A%2f". It relies on urlEncoded's
// output, where a '%' is itself encoded and so each one starts an escape.
std::string lowerHex(std::string encoded) {
    for (std::size_t at = encoded.find('%'); at != std::string::npos && at + 2 < encoded.size(); at = encoded.find('%', at + 1)) {
        encoded[at + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(encoded[at + 1])));
        encoded[at + 2] = static_cast<char>(std::tolower(static_cast<unsigned char>(encoded[at + 2])));
    }
    return encoded;
}

}  // namespace

std::string urlEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 0x7F is a valid argument to isalnum and c >> 4 stays within
    // kHex: 0xC3 gives "%C3".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string withoutSecret(std::string text, const std::string& secret) {
    // An empty string is found at every position, so without this the stars would be put in
    // throughout the text.
    if (secret.empty()) return text;
    // Each form in which a server may echo it: as sent, URL-encoded, in an HTML page.
    const std::string encoded = urlEncoded(secret);
    for (const std::string& form : {secret, encoded, lowerHex(encoded), htmlEscaped(secret, false), htmlEscaped(secret, true)}) {
        // The search goes on behind the three stars; a secret such as "*" would otherwise match
        // its own replacement without end.
        for (auto at = text.find(form); at != std::string::npos; at = text.find(form, at + 3)) {
            text.replace(at, form.size(), "***");
        }
    }
    return text;
}


std::pair<std::string, std::string> splitBase(const std::string& base) {
    const auto scheme = base.find("://");
    const auto slash = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) return {base, ""};
    std::string path = base.substr(slash);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return {base.substr(0, slash), path};
}

std::string printableReply(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        // The cut comes before the trimming, so leading blanks count towards the 200 and the
        // result may be shorter.
        if (out.size() >= 200) break;
        out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
    }
    const auto first = out.find_first_not_of(' ');
    return first == std::string::npos ? "" : out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace kestrion
