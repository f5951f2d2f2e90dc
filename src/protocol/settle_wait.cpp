/*
 * Sleeps to the deadline, then in 100 µs steps until strictly more than the settle time has
 * passed.
 */
#include "protocol/settle_wait.h"

#include <thread>

namespace kestrion {

void SteadySettleWait::wait() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::this_thread::sleep_until(start + kSettleWait);
    while (Clock::now() - start <= kSettleWait) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace kestrion
