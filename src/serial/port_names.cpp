/*
 * Maps port numbers to device names by fixed ranges, without checking that the device exists.
 */
#include "serial/port_names.h"

#include <cstdlib>

namespace kestrion {

std::string serialDeviceName(int portNumber) {
#ifdef _WIN32
    if (portNumber < 1 || portNumber > 254) return {};  // 0 is "no port picked"
    return "\\\\.\\Com" + std::to_string(portNumber);
#else
    const std::string base = deviceDirectory();
    // Number 1 is ttyS0, so this range subtracts one, while the later ranges subtract their own
    // first number.
    if (portNumber >= 1 && portNumber <= 99) return base + "/ttyS" + std::to_string(portNumber - 1);
    if (portNumber >= 100 && portNumber <= 199) return base + "/ttyUSB" + std::to_string(portNumber - 100);
    if (portNumber >= 200 && portNumber <= 254) return base + "/ttyACM" + std::to_string(portNumber - 200);
    return {};
#endif
}

std::string deviceDirectory() {
    const char* dir = std::getenv("KESTRION_DEV_DIR");
    // A variable that is set but empty counts as unset.
    return dir && *dir ? dir : "/dev";
}

}  // namespace kestrion
