// Prints the time to decode crafted replies of growing size: a field full of a value that
// a map substitutes. Linear decoding keeps the time per megabyte flat.
#include <chrono>
#include <cstdio>
#include <string>

#include "protocol/status_decoder.h"

int main() {
    using Clock = std::chrono::steady_clock;
    std::printf("%8s %12s %14s\n", "MB", "decode ms", "ms per MB");
    for (const int megabytes : {1, 2, 3, 6}) {
        // Field 30 (the flashlight) maps "3" to "99": every byte is a substitution.
        std::string reply(29, ':');
        reply += std::string(static_cast<std::size_t>(megabytes) << 20, '3') + ':';
        const auto start = Clock::now();
        const auto updates = kestrion::decodeStatusReply(reply);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%8d %12.1f %14.1f  (%zu updates)\n", megabytes, ms, ms / megabytes, updates.size());
    }
    return 0;
}
