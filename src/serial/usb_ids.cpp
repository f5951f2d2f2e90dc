/*
 * Pulls the vendor, product and serial number out of Windows device id strings. Both lookups
 * search an upper-cased copy, so the case of the input doesn't matter; the ids come back in lower
 * case, while the serial is cut from the caller's text and keeps its case.
 */
#include "serial/usb_ids.h"

#include <cctype>

namespace kestrion {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The four hex digits after `key` ("VID_"), lower-case; empty when they are not there.
std::string hexAfter(const std::string& id, std::string_view key) {
    const auto at = id.find(key);
    // The length is tested first, so a key too near the end gives empty instead of a shortened id.
    if (at == std::string::npos || at + key.size() + 4 > id.size()) return {};
    std::string digits = id.substr(at + key.size(), 4);
    for (char& c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digits;
}

}  // namespace

std::optional<UsbIds> usbIdsOf(std::string_view deviceId) {
    const std::string id = upper(deviceId);
    UsbIds ids{hexAfter(id, "VID_"), hexAfter(id, "PID_")};
    if (ids.vendorId.empty() || ids.productId.empty()) return std::nullopt;
    return ids;
}

std::string usbSerialOf(std::string_view instanceId) {
    const std::string id = upper(instanceId);
    if (id.rfind("FTDIBUS\\", 0) == 0) {
        // VID_0403+PID_6001+SERIALA\0000: the serial, then the letter of the chip's port.
        const auto plus = id.find('+', id.find("PID_"));
        const auto end = id.find('\\', plus);
        // At least one serial character and the port letter must lie between '+' and the
        // backslash. For "+SERIALA\" the distance is 8, so 6 characters are taken: "SERIAL".
        if (plus == std::string::npos || end == std::string::npos || end - plus < 3) return {};
        return std::string(instanceId.substr(plus + 1, end - plus - 2));
    }
    const auto slash = instanceId.rfind('\\');
    if (slash == std::string_view::npos || id.rfind("USB\\", 0) != 0) return {};
    const std::string_view last = instanceId.substr(slash + 1);
    return last.find('&') == std::string_view::npos ? std::string(last) : std::string();
}

}  // namespace kestrion
