#pragma once
// The head of an HTTP/1.x request (its request line and header lines) read from what a client
// has sent so far, without buffering more than a bound: the station's server reads it.
#include <cstddef>
#include <string_view>

namespace kestrion {

struct RequestHead {
    enum class Verdict {
        Incomplete,  // its blank line has not come yet
        Complete,
        LineTooLong,  // the request line passes the bound (414)
        TooLarge,     // the head passes the bound (431)
        Bad,          // no HTTP/1.x request (400)
    };
    Verdict verdict = Verdict::Incomplete;
    std::size_t length = 0;  // of the head with its blank line, when complete
    std::string_view method, target;  // into the text read
    bool keepAlive = true;  // what HTTP/1.1 means without a "Connection: close"
    bool body = false;      // it announces a body (Content-Length or Transfer-Encoding)
};

// Reads the request at the start of `received`; `limit` bounds its head in bytes.
RequestHead readRequestHead(std::string_view received, std::size_t limit);

}  // namespace kestrion
