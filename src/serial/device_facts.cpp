/*
 * Joins a USB device's ids, names and serial into one line; the ids are printed even when empty.
 */
#include "serial/device_facts.h"

namespace kestrion {

std::string describeUsbDevice(const UsbDevice& usb) {
    std::string text = usb.vendorId + ":" + usb.productId;
    for (const auto* part : {&usb.manufacturer, &usb.product}) {
        if (!part->empty()) text += " " + *part;
    }
    if (!usb.serial.empty()) text += ", serial " + usb.serial;
    return text;
}

}  // namespace kestrion
