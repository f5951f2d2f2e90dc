#pragma once
// What the system tells about a device node beyond whether it opens: who may open it,
// who holds it open, and what USB device stands behind it. Used to explain failures.
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

struct DeviceHolder {
    int pid = 0;
    std::string program;
};

struct DeviceFacts {
    std::string group;                   // the group owning the node; empty when unknown
    bool userInGroup = false;            // the running user is a member of that group
    std::optional<DeviceHolder> holder;  // another process with the device open, if visible
};

struct UsbDevice {
    std::string vendorId, productId, manufacturer, product, serial;
};

// Empty facts where the system shows none (Windows; a node that does not exist).
DeviceFacts inspectDevice(const std::string& deviceName);

// The USB device behind a serial device node, from sysfs (on Windows, SetupAPI); none for
// other devices.
std::optional<UsbDevice> usbDeviceOf(const std::string& deviceName, const std::string& sysClassTty = "/sys/class/tty");

// "1a86:7523 QinHeng Electronics USB Serial, serial 12345" (parts the device lacks are left out).
std::string describeUsbDevice(const UsbDevice& usb);

// The names of a device that survive a re-plug: the links to it in DEV/serial/by-id and
// DEV/serial/by-path (DEV is $KESTRION_DEV_DIR or /dev). Empty for other devices.
struct StableNames {
    std::vector<std::string> byId, byPath;
};
StableNames stableNamesOf(const std::string& deviceName);

#ifndef _WIN32
// Whether a process of that name (as /proc/PID/comm shows it) is running.
bool isProgramRunning(const std::string& processName);
#endif

}  // namespace kestrion
