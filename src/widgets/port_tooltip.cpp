/*
 * Starts the text with the device name and adds a second line only when a USB device is found.
 */
#include "widgets/port_tooltip.h"

#include "serial/device_facts.h"

namespace kestrion {

QString portToolTip(const PortItem& port) {
    std::string tip = port.deviceName;
    if (const auto usb = usbDeviceOf(port.deviceName)) {
        tip += '\n';
        tip += describeUsbDevice(*usb);
    }
    return QString::fromStdString(tip);
}

}  // namespace kestrion
