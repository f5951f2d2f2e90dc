#pragma once
#include <memory>

#include "serial/serial_channel.h"

namespace kestrion {

// The serial channel of the platform the program was built for.
std::unique_ptr<SerialChannel> makeSerialChannel(int baud);

}  // namespace kestrion
