/*
 * Splits URLs and HOST:PORT texts into their parts and gives none at the first thing that does not
 * fit. parseUrl takes off the scheme, the query and the path, and hands what is left to
 * parseHostPort with the scheme's default port. Hosts are checked for their form alone; no name is
 * looked up.
 */
#include "exporters/network_address.h"

namespace kestrion {

std::optional<HostPort> parseHostPort(std::string_view text, int defaultPort) {
    HostPort out;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // A closing bracket at index 1 means "[]", an empty host.
        if (close == std::string_view::npos || close < 2) return std::nullopt;
        out.host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
        if (rest.empty() && defaultPort == 0) return std::nullopt;
    } else {
        const auto colon = text.find(':');
        if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
            return std::nullopt;  // an IPv6 address wants its brackets
        }
        out.host = text.substr(0, colon);
        if (colon == std::string_view::npos && defaultPort == 0) return std::nullopt;
        port = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        if (colon != std::string_view::npos && port.empty()) return std::nullopt;
    }
    if (out.host.empty() || out.host.find_first_of("/@ []") != std::string::npos) return std::nullopt;
    for (const unsigned char c : out.host) {
        if (c < 0x20 || c == 0x7F) return std::nullopt;
    }
    // Catches "[::1]:", whose port is empty although its colon is written; it would otherwise get
    // the default port. The host is not empty here, so text.back() is valid.
    if (port.empty() && text.back() == ':') return std::nullopt;
    out.port = defaultPort;
    if (!port.empty()) {
        // Five digits at most keep std::stoi from overflowing; 99999 passes here and fails the
        // range check below.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        out.port = std::stoi(std::string(port));
    }
    if (out.port < 1 || out.port > 65535) return std::nullopt;
    return out;
}

std::optional<Url> parseUrl(std::string_view text, const std::map<std::string, int>& defaultPorts) {
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || text.find('#') != std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = text.substr(0, schemeEnd);
    const auto known = defaultPorts.find(url.scheme);
    if (known == defaultPorts.end()) return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    const auto question = rest.find('?');
    if (question != std::string_view::npos) {
        url.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    const auto slash = rest.find('/');
    const auto server = parseHostPort(rest.substr(0, slash), known->second);
    if (!server) return std::nullopt;
    url.server = *server;
    if (slash != std::string_view::npos) url.path = rest.substr(slash);
    while (!url.path.empty() && url.path.back() == '/') url.path.pop_back();
    return url;
}

}  // namespace kestrion
