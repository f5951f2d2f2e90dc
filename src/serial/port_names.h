#pragma once
#include <string>
#include <vector>

namespace kestrion {

inline constexpr int kPortNumberCount = 255;  // port numbers 0..254

// The device name of a port number; empty when the number maps to no device.
//
// Windows: "\\.\Com" + number, 1..254; 0 -> nothing.
// Elsewhere a fixed table under /dev (or under $KESTRION_DEV_DIR when set):
//     1..99    -> ttyS0..ttyS98
//   100..199   -> ttyUSB0..ttyUSB99
//   200..254   -> ttyACM0..ttyACM54
//   0 and anything else -> nothing
std::string serialDeviceName(int portNumber);

// The port's own name, the last part of a device path: "ttyUSB0", "COM5".
inline std::string portName(const std::string& device) { return device.substr(device.find_last_of("/\\") + 1); }

#ifdef _WIN32
// The COM ports Windows names now ("COM5"), without opening any: its device namespace, where
// a driver or a tool that makes ports (a virtual pair, Bluetooth) puts each one.
std::vector<std::string> systemPortNames();
#endif

// Where the device nodes are: $KESTRION_DEV_DIR when set (tests), else /dev.
std::string deviceDirectory();

}  // namespace kestrion
