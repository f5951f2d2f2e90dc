#include "widgets/port_tooltip.h"

#include <utility>

#include "serial/device_facts.h"
#include "widgets/ui_language.h"

namespace kestrion {

QString portToolTip(const PortItem& port) {
    QString tip = QString::fromStdString(port.deviceName);
    if (auto usb = usbDeviceOf(port.deviceName)) {
        const std::string serial = std::exchange(usb->serial, {});  // worded here, in the window's language
        tip += QLatin1Char('\n') + QString::fromStdString(describeUsbDevice(*usb));
        if (!serial.empty()) tip += Texts::tr(", серийный номер %1").arg(QString::fromStdString(serial));
    }
    return tip;
}

}  // namespace kestrion
