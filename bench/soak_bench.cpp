// 500 refreshes of the window's exchange against a simulated meter, printing open
// descriptors and resident memory before and after. No descriptor may be gained.
// Usage: kestrion-bench-soak DEVICE [REFRESHES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "protocol/no_close_timer.h"
#include "process_figures.h"
#include "protocol/exchange.h"
#include "serial/serial_channel_posix.h"

int main(int argc, char** argv) {
    using namespace kestrion;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DEVICE [REFRESHES]\n", argv[0]);
        return 2;
    }
    const std::string device = argv[1];
    const int refreshes = argc > 2 ? std::atoi(argv[2]) : 500;
    PosixSerialChannel channel(kDeviceBaud);
    SteadySettleWait settle;
    NoCloseTimer timer;
    Exchange exchange(channel, settle, timer, [&] { return device; });

    const int fdsBefore = openDescriptors();
    const long rssBefore = residentKb();
    int incomplete = 0;
    for (int i = 0; i < refreshes; ++i) {
        if (!exchange.refresh()) ++incomplete;
        exchange.closeTimerExpired();
    }
    const int fdsAfter = openDescriptors();
    std::printf("refreshes:           %d (%d without a complete reply)\n", refreshes, incomplete);
    std::printf("descriptors:         %d before, %d after (target: none gained)\n", fdsBefore, fdsAfter);
    std::printf("resident memory:     %ld kB before, %ld kB after\n", rssBefore, residentKb());
    return fdsAfter > fdsBefore ? 1 : 0;
}
