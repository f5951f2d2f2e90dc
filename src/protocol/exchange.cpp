#include "protocol/exchange.h"

#include <optional>
#include <utility>

namespace kestrion {

Exchange::Exchange(SerialChannel& device, SettleWait& settle, CloseTimer& closeTimer,
                   std::function<std::string()> deviceName)
    : device_(device), settle_(settle), closeTimer_(closeTimer), deviceName_(std::move(deviceName)) {}

ExchangeResult Exchange::run(const std::string& text) {
    device_.open(deviceName_());
    std::size_t written = 0;
    device_.onWritten = [&written](std::size_t n) { written = n; };
    device_.write(text);
    device_.onWritten = nullptr;
    settle_.wait();

    // Only an open channel raises the received signal; that is how a port that did not
    // open differs from a silent device.
    std::optional<std::string> reply;
    device_.onReceived = [&reply](const std::string& bytes) { reply = bytes; };
    device_.read(kReplySize);
    device_.onReceived = nullptr;
    if (reply && onReply) onReply(*reply);

    if (!closeTimer_.isRunning()) closeTimer_.start();
    if (onSent) onSent(text);
    return {reply.has_value(), reply.value_or(std::string{}), written, device_.lastError()};
}

bool Exchange::refresh() { return isCompleteStatusReply(run(kStatusRequest).reply); }

void Exchange::closeTimerExpired() { device_.close(); }

}  // namespace kestrion
