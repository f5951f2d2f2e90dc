#pragma once
#include <QString>

#include "serial/port_discovery.h"

namespace kestrion {

// A port item's tooltip: the device path, and the USB device behind it where there is one.
QString portToolTip(const PortItem& port);

}  // namespace kestrion
