#pragma once
// The pause between writing a text and reading the answer, behind an interface so tests
// need not wait.
#include <chrono>

namespace kestrion {

inline constexpr auto kSettleWait = std::chrono::milliseconds(800);

class SettleWait {
public:
    virtual ~SettleWait() = default;
    virtual void wait() = 0;
};

// Sleeps (never spins) until the monotonic clock reads more than 800 ms after the start.
// On Windows steady_clock is built on the high-resolution performance counter.
class SteadySettleWait final : public SettleWait {
public:
    void wait() override;
};

}  // namespace kestrion
