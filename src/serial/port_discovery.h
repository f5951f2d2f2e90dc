#pragma once
// The port list: every port number that opens on the probe channel at start-up, and the
// user's choice among them.
#include <string>
#include <string_view>
#include <vector>

#include "serial/serial_channel.h"

namespace kestrion {

inline constexpr int kProbeBaud = 9600;
inline constexpr std::string_view kPortItemPrefix = "Port ";

struct PortItem {
    std::string text;        // "Port N"
    std::string deviceName;  // shown as a hint only
};

// Probes 0..254 in order: open, write an empty text (the written signal lists the port), close.
std::vector<PortItem> discoverPorts(SerialChannel& probe);

struct PortCandidate {
    int number = 0;
    std::string deviceName;
    ChannelError error;  // kind None when the port opens
};

// Every port number whose device exists or answers, whether it opens or not, with the
// cause when not.
std::vector<PortCandidate> inspectPorts(SerialChannel& probe);

// The selected port number kept as text, as the list item leaves it; read as a number
// only when a port is opened. Unset counts as 0, which never opens.
class PortSelection {
public:
    // Strips the item prefix (five characters); an empty item changes nothing.
    void select(std::string_view itemText);
    int portNumber() const;

private:
    std::string selected_;
};

}  // namespace kestrion
