#include "serial/win32_serial_channel.h"

#include <algorithm>
#include <utility>

#include "serial/platform_serial_channel.h"

namespace kestrion {
namespace {

constexpr DWORD kTimeoutMs = 10;  // every one of the five port time-outs
constexpr char kParityLetters[] = "NOEMS";
constexpr int kParityNone = 0;

// Owns a handle from CreateFileA on, so every failure path closes it.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE h) : h_(h) {}
    ~UniqueHandle() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    HANDLE get() const { return h_; }
    // Hands the handle over and leaves the invalid value behind, so the destructor closes nothing.
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

private:
    HANDLE h_;
};

}  // namespace

void Win32SerialChannel::open(const std::string& deviceName) {
    close();
    if (deviceName.empty()) return;
    UniqueHandle port(::CreateFileA(deviceName.c_str(), GENERIC_READ | GENERIC_WRITE, 0 /* exclusive */, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (port.get() == INVALID_HANDLE_VALUE) return;

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(port.get(), &dcb);  // a failure leaves the record as it is; the parser fills it
    // "octs=off" switches CTS output flow control off explicitly.
    const std::string definition = "baud=" + std::to_string(baud_) + " parity=" + kParityLetters[kParityNone] +
                                   " data=8 stop=1 octs=off";
    if (!::BuildCommDCBA(definition.c_str(), &dcb) || !::SetCommState(port.get(), &dcb)) return;

    COMMTIMEOUTS timeouts{kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs};
    if (!::SetCommTimeouts(port.get(), &timeouts)) return;
    handle_ = port.release();
}

void Win32SerialChannel::write(const std::string& text) {
    if (!isOpen()) return;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    if (onWritten) onWritten(ok ? written : 0);
}

void Win32SerialChannel::read(std::size_t count) {
    if (!isOpen()) return;
    char buffer[kMaxReadBytes];
    DWORD got = 0;
    const BOOL ok = ::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxReadBytes)), &got, nullptr);
    if (onReceived) onReceived(ok ? std::string(buffer, got) : std::string());
}

void Win32SerialChannel::close() {
    if (!isOpen()) return;
    ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
}

std::unique_ptr<SerialChannel> makeSerialChannel(int baud) { return std::make_unique<Win32SerialChannel>(baud); }

}  // namespace kestrion
