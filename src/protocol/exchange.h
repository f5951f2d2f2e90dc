#pragma once
// The one road to the meter: every text goes out and every answer comes back through run().
#include <cstddef>
#include <functional>
#include <string>

#include "protocol/settle_wait.h"
#include "protocol/status_decoder.h"
#include "serial/serial_channel.h"

namespace kestrion {

inline constexpr auto kCloseDelay = std::chrono::milliseconds(1200);
inline constexpr char kStatusRequest[] = "g";
inline constexpr int kDeviceBaud = 115200;

// One-shot timer that closes the device channel some time after an exchange.
class CloseTimer {
public:
    virtual ~CloseTimer() = default;
    virtual bool isRunning() const = 0;
    virtual void start() = 0;  // the owner calls Exchange::closeTimerExpired when it fires
};

struct ExchangeResult {
    bool portOpen = false;
    std::string reply;        // empty when the port did not open
    std::size_t written = 0;  // bytes the port took
    ChannelError error;       // why the open, write or read failed, when one did
};

class Exchange {
public:
    // deviceName is asked afresh at the start of every exchange.
    Exchange(SerialChannel& device, SettleWait& settle, CloseTimer& closeTimer,
             std::function<std::string()> deviceName);

    // Each reply on an open port (also an empty one), before anything else sees it. This
    // is the hook for anyone who wants every reply: run() takes over the channel's
    // received signal for the length of a call, so listening there would miss them.
    std::function<void(const std::string&)> onReply;
    // Each sent text, at the end of every exchange, whether or not the port opened.
    std::function<void(const std::string&)> onSent;

    // Open, write, settle, read at most 233 bytes, arm the close timer, report the sent text.
    ExchangeResult run(const std::string& text);

    // An exchange of "g"; true when the reply is a complete status reply.
    bool refresh();

    void closeTimerExpired();

private:
    SerialChannel& device_;
    SettleWait& settle_;
    CloseTimer& closeTimer_;
    std::function<std::string()> deviceName_;
};

}  // namespace kestrion
