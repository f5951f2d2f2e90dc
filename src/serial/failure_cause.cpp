#include "serial/failure_cause.h"

namespace kestrion {

std::string explainFailure(const ChannelError& error, const std::string& device, const DeviceFacts& facts) {
    switch (error.kind) {
        case FailureKind::None:
            return {};
        case FailureKind::PermissionDenied:
            if (facts.group.empty()) return "permission denied: you may not open " + device;
            if (facts.userInGroup) {
                return "permission denied: you are in the group '" + facts.group + "' that owns " + device +
                       ", but may not open it; check its mode with: ls -l " + device;
            }
            return "permission denied: you are not in the group '" + facts.group + "' that owns " + device +
                   "; join it with: sudo usermod -aG " + facts.group + " $USER, then log out and in again";
        case FailureKind::InUse:
            if (facts.holder) {
                return "in use by " + facts.holder->program + " (process " + std::to_string(facts.holder->pid) +
                       "); close that program first";
            }
#ifdef _WIN32
            // Windows does not say which program holds a port.
            return "another program holds " + device + "; close it";
#else
            // None seen: one we may not look into, or one that had it a moment ago.
            return "in use by another program, or busy for a moment; try again";
#endif
        case FailureKind::NoSuchDevice:
            return "no such device: nothing answers at " + device + "; is the meter plugged in?";
        case FailureKind::NotSerial:
            return "not a serial device: " + device;
        case FailureKind::Gone:
            return "the device went away during the exchange; is the meter still plugged in?";
        case FailureKind::TimedOut:
            return "the device did not take the whole text in time";
        case FailureKind::Other:
            break;
    }
    return error.systemText + " (error " + std::to_string(error.code) + ")";
}

// The facts are read after the failure, so a program that has let go of the port since then is no
// longer named.
std::string explainFailure(const ChannelError& error, const std::string& device) {
    return explainFailure(error, device, inspectDevice(device));
}

}  // namespace kestrion
