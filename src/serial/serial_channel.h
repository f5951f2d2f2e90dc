#pragma once
// One serial port handle: open, write, read, close, and two signals raised inside the
// calls. Nothing is shown or retried here; callers learn of success only by the signals.
#include <cstddef>
#include <functional>
#include <string>

namespace kestrion {

class SerialChannel {
public:
    // Raised by a write on an open channel, with the bytes written (0 when the write failed).
    std::function<void(std::size_t)> onWritten;
    // Raised by a read on an open channel, with the bytes obtained (possibly none).
    std::function<void(const std::string&)> onReceived;

    virtual ~SerialChannel() = default;

    // Closes any open handle first; an empty or unusable name leaves the channel closed.
    virtual void open(const std::string& deviceName) = 0;
    virtual void write(const std::string& text) = 0;
    virtual void read(std::size_t count) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

inline constexpr std::size_t kMaxReadBytes = 256;

}  // namespace kestrion
