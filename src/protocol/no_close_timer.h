#pragma once
#include "protocol/exchange.h"

namespace kestrion {

// For one-shot programs: the process ends right after its exchanges and the channel
// closes with it, so there is nothing to time.
class NoCloseTimer final : public CloseTimer {
public:
    bool isRunning() const override { return false; }
    void start() override {}
};

}  // namespace kestrion
