// Prints the cost of a refresh and of the monitor's fast reading against a simulated meter,
// and of a full port discovery.
// Usage: kestrion-bench-exchange DEVICE EMPTY_DEVICE_FOLDER
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "protocol/no_close_timer.h"
#include "monitor/station/fast_reading.h"
#include "protocol/exchange.h"
#include "serial/port_discovery.h"
#include "serial/serial_channel_posix.h"

namespace {

using namespace kestrion;
using Clock = std::chrono::steady_clock;

double cpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEVICE EMPTY_DEVICE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string device = argv[1];
    PosixSerialChannel channel(kDeviceBaud);
    SteadySettleWait settle;
    NoCloseTimer timer;
    Exchange exchange(channel, settle, timer, [&] { return device; });

    constexpr int kRefreshes = 5;
    // The settle wait plus the reply's bytes on the line, 10 bits each at the device's speed.
    constexpr double kBitsPerByte = 10.0;
    constexpr double kFloorMs = std::chrono::duration<double, std::milli>(kSettleWait).count() +
                                static_cast<double>(kReplySize) * kBitsPerByte / kDeviceBaud * 1000.0;
    double wall = 0, cpu = 0;
    for (int i = 0; i < kRefreshes; ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        if (!exchange.refresh()) {
            std::fprintf(stderr, "refresh %d got no complete reply\n", i);
            return 1;
        }
        cpu += cpuMs() - cpuStart;
        wall += msSince(start);
    }
    std::printf("refresh wall time:   %8.1f ms (mean of %d)\n", wall / kRefreshes, kRefreshes);
    std::printf("ratio to %.1f ms:    %8.3f (target <= 1.01)\n", kFloorMs, wall / kRefreshes / kFloorMs);
    std::printf("refresh CPU time:    %8.3f ms (target <= 5)\n", cpu / kRefreshes);

    // The monitor's reading: the same request, read from the moment it is written.
    double fast = 0;
    for (int i = 0; i < kRefreshes; ++i) {
        const auto start = Clock::now();
        if (!isCompleteStatusReply(readStatusFast(channel, device).reply)) {
            std::fprintf(stderr, "fast reading %d got no complete reply\n", i);
            return 1;
        }
        fast += msSince(start);
    }
    std::printf("fast reading:        %8.1f ms (mean of %d)\n", fast / kRefreshes, kRefreshes);
    std::printf("ratio to a refresh:  %8.3f (target < 0.05)\n", fast / wall);

    ::setenv("KESTRION_DEV_DIR", argv[2], 1);
    PosixSerialChannel probe(kProbeBaud);
    const auto start = Clock::now();
    const auto ports = discoverPorts(probe);
    std::printf("discovery of 255:    %8.3f ms, %zu ports (target <= 5)\n", msSince(start), ports.size());
    return 0;
}
