#include "serial/device_facts.h"

namespace kestrion {

// Windows keeps none of these where a program may read them without a driver's help.
DeviceFacts inspectDevice(const std::string&) { return {}; }
std::optional<UsbDevice> usbDeviceOf(const std::string&, const std::string&) { return std::nullopt; }
StableNames stableNamesOf(const std::string&) { return {}; }
bool isProgramRunning(const std::string&) { return false; }

}  // namespace kestrion
