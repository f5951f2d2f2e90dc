#pragma once
// One serial port handle: open, write, read, close, and two signals raised inside the
// calls. Nothing is shown or retried here; callers learn of success by the signals, and
// of the cause of a failure by lastError().
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "serial/channel_error.h"

namespace kestrion {

class SerialChannel {
public:
    // Raised by a write on an open channel, with the bytes written before it ended or failed.
    std::function<void(std::size_t)> onWritten;
    // Raised by a read on an open channel, with the bytes obtained (possibly none).
    std::function<void(const std::string&)> onReceived;

    virtual ~SerialChannel() = default;

    // Closes any open handle first; an empty or unusable name leaves the channel closed.
    virtual void open(const std::string& deviceName) = 0;
    virtual void write(const std::string& text) = 0;
    virtual void read(std::size_t count) = 0;
    // Reads until `count` bytes have arrived or `limit` has passed, with no gap rule;
    // raises the received signal like read().
    virtual void readWithin(std::size_t count, std::chrono::milliseconds limit) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The cause of the latest failed open, write or read since the latest open began;
    // kind None when there was none.
    const ChannelError& lastError() const { return lastError_; }

protected:
    ChannelError lastError_;
};

inline constexpr std::size_t kMaxReadBytes = 256;

}  // namespace kestrion
