#pragma once
#include "serial/deadline.h"
#include "serial/serial_channel.h"

namespace kestrion {

// A serial port on a POSIX terminal device: raw 8N1, no flow control, exclusive.
class PosixSerialChannel final : public SerialChannel {
public:
    explicit PosixSerialChannel(int baud) : baud_(baud) {}
    ~PosixSerialChannel() override { close(); }
    PosixSerialChannel(const PosixSerialChannel&) = delete;
    PosixSerialChannel& operator=(const PosixSerialChannel&) = delete;

    void open(const std::string& deviceName) override;
    void write(const std::string& text) override;
    void read(std::size_t count) override;
    void readWithin(std::size_t count, std::chrono::milliseconds limit) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }

private:
    // Reads into `received` until it holds `count` bytes, the device fails, or the deadline
    // `next()` gives (asked afresh before every wait) expires.
    template <typename NextDeadline>
    void readUntil(std::string& received, std::size_t count, NextDeadline next);
    bool drained(const Deadline& deadline) const;

    int baud_;
    int fd_ = -1;
};

}  // namespace kestrion
