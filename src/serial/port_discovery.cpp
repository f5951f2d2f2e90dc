#include "serial/port_discovery.h"

#include <charconv>

#include "serial/port_names.h"

namespace kestrion {

std::vector<PortItem> discoverPorts(SerialChannel& probe) {
    std::vector<PortItem> items;
    int current = 0;
    probe.onWritten = [&](std::size_t) {
        items.push_back({"Port " + std::to_string(current), serialDeviceName(current)});
    };
    for (current = 0; current < kPortNumberCount; ++current) {
        probe.open(serialDeviceName(current));
        probe.write("");
        probe.close();
    }
    probe.onWritten = nullptr;
    return items;
}

void PortSelection::select(std::string_view itemText) {
    if (itemText.empty()) return;
    selected_ = std::string(itemText.substr(std::min<std::size_t>(5, itemText.size())));
}

int PortSelection::portNumber() const {
    int number = 0;
    const auto* end = selected_.data() + selected_.size();
    const auto [ptr, ec] = std::from_chars(selected_.data(), end, number);
    return ec == std::errc{} && ptr == end && number >= 0 ? number : 0;
}

}  // namespace kestrion
