#pragma once
// A failure of the port in one plain sentence that says what to do about it.
#include <string>

#include "serial/channel_error.h"
#include "serial/device_facts.h"

namespace kestrion {

// The sentence for a failure on a device, given what the system tells about it.
std::string explainFailure(const ChannelError& error, const std::string& deviceName, const DeviceFacts& facts);

// The same, with the facts read from the system now.
std::string explainFailure(const ChannelError& error, const std::string& deviceName);

}  // namespace kestrion
