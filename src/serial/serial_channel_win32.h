#pragma once
#include <windows.h>

#include "serial/serial_channel.h"

namespace kestrion {

// A COM port through the Win32 communications calls, one call per operation.
class Win32SerialChannel final : public SerialChannel {
public:
    explicit Win32SerialChannel(int baud) : baud_(baud) {}
    ~Win32SerialChannel() override { close(); }
    Win32SerialChannel(const Win32SerialChannel&) = delete;
    Win32SerialChannel& operator=(const Win32SerialChannel&) = delete;

    void open(const std::string& deviceName) override;
    void write(const std::string& text) override;
    void read(std::size_t count) override;
    void readWithin(std::size_t count, std::chrono::milliseconds limit) override;
    void close() override;
    bool isOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

private:
    int baud_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace kestrion
