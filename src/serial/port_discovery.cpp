/*
 * Walks the port numbers through a probe channel, either listing those that open or gathering
 * failures with their causes, and keeps the user's pick as text.
 */
#include "serial/port_discovery.h"

#include <charconv>
#include <filesystem>

#include "serial/port_names.h"

namespace kestrion {

std::vector<PortItem> discoverPorts(SerialChannel& probe) {
    std::vector<PortItem> items;
    int current = 0;
    // Runs inside write and reads the loop's current number by reference, which is why that
    // variable lives outside the loop.
    probe.onWritten = [&](std::size_t) {
        items.push_back({std::string(kPortItemPrefix) + std::to_string(current), serialDeviceName(current)});
    };
    for (current = 0; current < kPortNumberCount; ++current) {
        probe.open(serialDeviceName(current));
        probe.write("");
        probe.close();
    }
    // The callback refers to locals of this function, so it must not outlive the call.
    probe.onWritten = nullptr;
    return items;
}

std::vector<PortCandidate> inspectPorts(SerialChannel& probe) {
    std::vector<PortCandidate> candidates;
    for (int number = 0; number < kPortNumberCount; ++number) {
        const std::string name = serialDeviceName(number);
        probe.open(name);
        std::error_code ec;
        // An existing node may still report NoSuchDevice, as a ttyS without a UART does, so the
        // file check keeps it listed.
        if (probe.isOpen() || probe.lastError().kind != FailureKind::NoSuchDevice || std::filesystem::exists(name, ec)) {
            candidates.push_back({number, name, probe.lastError()});
        }
        probe.close();
    }
    return candidates;
}

void PortSelection::select(std::string_view itemText) {
    if (itemText.empty()) return;
    // "Port 12" leaves "12"; the min keeps substr from throwing on a text shorter than the prefix.
    selected_ = std::string(itemText.substr(std::min(kPortItemPrefix.size(), itemText.size())));
}

int PortSelection::portNumber() const {
    int number = 0;
    const auto* end = selected_.data() + selected_.size();
    const auto [ptr, ec] = std::from_chars(selected_.data(), end, number);
    // The whole text must be a number: "12" gives 12, while "12a" or an empty text gives 0.
    return ec == std::errc{} && ptr == end && number >= 0 ? number : 0;
}

}  // namespace kestrion
