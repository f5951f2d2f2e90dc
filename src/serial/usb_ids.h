#pragma once
// What Windows' device manager says of a USB serial adapter, as text: its hardware id
// ("USB\VID_1A86&PID_7523&REV_0264") and its instance id ("USB\VID_0403&PID_6001\A50285BI";
// FTDI's own driver: "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000").
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

struct UsbIds {
    std::string vendorId, productId;  // four lower-case hex digits, as Linux shows them
};

// The vendor and product of a hardware or instance id; none where either is missing.
std::optional<UsbIds> usbIdsOf(std::string_view deviceId);

// The serial number in an instance id; empty where Windows made the last part up because the
// device has none (it then holds '&': "5&2E1F0A3C&0&3").
std::string usbSerialOf(std::string_view instanceId);

}  // namespace kestrion
