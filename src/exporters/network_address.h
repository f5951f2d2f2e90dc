#pragma once
// Where a server is, as --listen, MQTT and HTTP URLs all write it: HOST:PORT, an IPv6 host
// in brackets ("[::1]:9632").
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

struct HostPort {
    std::string host;  // without brackets
    int port = 0;
};

// "host:port" or "[IPv6]:port"; with a `defaultPort` also "host" or "[IPv6]" alone. None for
// anything else: an empty host, a port outside 1–65535 or not all digits, an IPv6 address
// without its brackets, a user ('@'), a space or a slash.
std::optional<HostPort> parseHostPort(std::string_view text, int defaultPort = 0);

struct Url {
    std::string scheme;  // "http", "mqtts", ...
    HostPort server;
    std::string path;    // "" or "/a/b", without a '/' at the end
    std::string query;   // what follows '?', without it
};

// "scheme://HOST[:PORT][/PATH][?QUERY]" for the schemes of `defaultPorts`, whose port stands
// where none is written. None for another scheme, a user, a fragment or a bad HOST:PORT.
std::optional<Url> parseUrl(std::string_view text, const std::map<std::string, int>& defaultPorts);

}  // namespace kestrion
