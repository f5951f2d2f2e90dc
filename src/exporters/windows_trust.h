#pragma once
// TLS for the MQTT link on Windows. libmosquitto finds trusted certificates only in files and
// folders, and Windows keeps them in its certificate store; HTTPS (cpp-httplib) reads the
// store itself. A context trusting the store's roots lets mqtts:// check brokers as HTTPS does.
// What Windows lists as not to be trusted (its Disallowed store) is refused by both.
#include <string>

struct mosquitto;
struct ssl_ctx_st;

namespace kestrion {

// Has `client` trust the roots of the Windows store, or those of `caFile` when one is given,
// for a broker named `host` (a name or an address); false when it cannot. The file is read by
// OpenSSL, which takes its UTF-8 name as such: libmosquitto's own check of it goes through
// the ANSI code page, which has no letters for most folder names. The context goes with the
// client: call before connecting, and free it after the client with freeWindowsTrust.
bool trustOnWindows(mosquitto* client, const std::string& host, const std::string& caFile, void** context);
void freeWindowsTrust(void* context);

// Has every connection of `context` refuse a chain holding a certificate that Windows lists
// as not to be trusted, at any depth.
void refuseWindowsDisallowed(ssl_ctx_st* context);

}  // namespace kestrion
