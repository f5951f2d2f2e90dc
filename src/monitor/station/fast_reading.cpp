#include "monitor/station/fast_reading.h"

#include <optional>

#include "protocol/reading_failure.h"

namespace kestrion {

ExchangeResult readStatusFast(SerialChannel& channel, const std::string& deviceName) {
    ExchangeResult result;
    channel.open(deviceName);
    result.portOpen = channel.isOpen();
    channel.onWritten = [&](std::size_t n) { result.written = n; };
    channel.write(kStatusRequest);
    channel.onWritten = nullptr;

    std::optional<std::string> got;
    channel.onReceived = [&](const std::string& bytes) { got = bytes; };
    channel.readWithin(kReplySize, kSettleWait);
    if (got) result.reply = *got;
    if (got && result.reply.size() < kReplySize && !channel.lastError()) {
        got.reset();
        channel.read(kReplySize - result.reply.size());
        if (got) result.reply += *got;
    }
    channel.onReceived = nullptr;
    result.error = channel.lastError();
    channel.close();
    return result;
}

ReadingAttempt takeReading(SerialChannel& channel, const std::string& deviceName) {
    const auto result = readStatusFast(channel, deviceName);
    const auto now = std::chrono::system_clock::now();
    if (!isCompleteStatusReply(result.reply)) return {std::nullopt, readingFailure(result, deviceName)};
    return {readingFrom(result.reply, now, localUtcOffsetMinutes(now)), {}};
}

}  // namespace kestrion
