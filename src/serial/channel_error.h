#pragma once
// Why a port did not open, or a write or read failed: the system's code and words, and
// the kind of trouble they mean, so that a user can be told what to do.
#include <string>

namespace kestrion {

enum class FailureKind {
    None,
    NoSuchDevice,
    PermissionDenied,
    InUse,
    NotSerial,
    Gone,      // the device went away during the exchange
    TimedOut,  // the device did not take the whole text in time
    Other,
};

struct ChannelError {
    FailureKind kind = FailureKind::None;
    int code = 0;            // errno, or GetLastError on Windows
    std::string systemText;  // the system's own text for the code

    explicit operator bool() const { return kind != FailureKind::None; }
};

}  // namespace kestrion
