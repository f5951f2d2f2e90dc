#include "serial/serial_channel_win32.h"

#include <algorithm>
#include <utility>

#include "serial/platform_serial_channel.h"
#include "serial/transfer_timing.h"

namespace kestrion {
namespace {

constexpr DWORD ms(std::chrono::milliseconds limit) { return static_cast<DWORD>(limit.count()); }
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
    HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

private:
    HANDLE h_;
};

// The read interval is the gap rule; reads and writes may take 10 ms a byte plus 10 ms.
COMMTIMEOUTS usualTimeouts() {
    return {ms(kReadGap), ms(kTimeoutPerByte), ms(kTimeoutConstant), ms(kTimeoutPerByte), ms(kTimeoutConstant)};
}

FailureKind kindOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_BAD_UNIT: return FailureKind::NoSuchDevice;
        // A COM port held by another program answers "access denied".
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return FailureKind::InUse;
        case ERROR_INVALID_FUNCTION: case ERROR_NOT_SUPPORTED: return FailureKind::NotSerial;
        case ERROR_DEVICE_REMOVED: case ERROR_BAD_COMMAND: case ERROR_GEN_FAILURE: return FailureKind::Gone;
        case ERROR_TIMEOUT: return FailureKind::TimedOut;
        default: return FailureKind::Other;
    }
}

ChannelError errorOf(DWORD code) {
    char text[512] = {};
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                     sizeof text, nullptr);
    std::string systemText(text, n);
    while (!systemText.empty() && (systemText.back() == '\n' || systemText.back() == '\r' || systemText.back() == '.')) {
        systemText.pop_back();
    }
    return {kindOf(code), static_cast<int>(code), systemText};
}

}  // namespace

void Win32SerialChannel::open(const std::string& deviceName) {
    close();
    lastError_ = {};
    if (deviceName.empty()) return void(lastError_ = errorOf(ERROR_FILE_NOT_FOUND));
    UniqueHandle port(::CreateFileA(deviceName.c_str(), GENERIC_READ | GENERIC_WRITE, 0 /* exclusive */, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (port.get() == INVALID_HANDLE_VALUE) return void(lastError_ = errorOf(::GetLastError()));

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(port.get(), &dcb);  // a failure leaves the record as it is; the parser fills it
    // "octs=off" switches CTS output flow control off explicitly.
    const std::string definition = "baud=" + std::to_string(baud_) + " parity=" + kParityLetters[kParityNone] +
                                   " data=8 stop=1 octs=off";
    if (!::BuildCommDCBA(definition.c_str(), &dcb) || !::SetCommState(port.get(), &dcb)) {
        return void(lastError_ = errorOf(::GetLastError()));
    }

    COMMTIMEOUTS timeouts = usualTimeouts();
    if (!::SetCommTimeouts(port.get(), &timeouts)) return void(lastError_ = errorOf(::GetLastError()));
    handle_ = port.release();
}

void Win32SerialChannel::write(const std::string& text) {
    if (!isOpen()) return;
    DWORD written = 0;
    if (!::WriteFile(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        lastError_ = errorOf(::GetLastError());
    } else if (written < text.size()) {
        lastError_ = errorOf(ERROR_TIMEOUT);  // the write time-out ended it
    }
    if (onWritten) onWritten(written);
}

void Win32SerialChannel::read(std::size_t count) {
    if (!isOpen()) return;
    char buffer[kMaxReadBytes];
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, static_cast<DWORD>(std::min(count, kMaxReadBytes)), &got, nullptr)) {
        lastError_ = errorOf(::GetLastError());
        got = 0;
    }
    if (onReceived) onReceived(std::string(buffer, got));
}

void Win32SerialChannel::readWithin(std::size_t count, std::chrono::milliseconds limit) {
    if (!isOpen()) return;
    // No interval time-out, one total: ReadFile returns with `count` bytes or at the limit.
    COMMTIMEOUTS within{0, 0, ms(limit), ms(kTimeoutPerByte), ms(kTimeoutConstant)};
    COMMTIMEOUTS usual = usualTimeouts();
    if (!::SetCommTimeouts(handle_, &within)) {
        lastError_ = errorOf(::GetLastError());
        if (onReceived) onReceived({});
        return;
    }
    read(count);
    ::SetCommTimeouts(handle_, &usual);
}

void Win32SerialChannel::close() {
    if (!isOpen()) return;
    ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
}

std::unique_ptr<SerialChannel> makeSerialChannel(int baud) { return std::make_unique<Win32SerialChannel>(baud); }

}  // namespace kestrion
