// ports [--all] [--json]: the ports that open, or every candidate with its state; exit 1
// when there is none.
#include <nlohmann/json.hpp>

#include <iostream>

#include "cli/exit_codes.h"
#include "cli/verbs.h"
#include "serial/device_facts.h"
#include "serial/failure_cause.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"

namespace kestrion::cli {
namespace {

struct Options {
    bool all = false;
    bool json = false;
};

// A port without USB facts gives null, so the "usb" key is present in the output either way.
nlohmann::json usbJson(const std::optional<UsbDevice>& usb) {
    if (!usb) return nullptr;
    return {{"vendor_id", usb->vendorId},   {"product_id", usb->productId}, {"manufacturer", usb->manufacturer},
            {"product", usb->product}, {"serial", usb->serial}};
}

// Device names are bytes, not always UTF-8: such a byte is shown as U+FFFD, never fatal.
std::string shown(const nlohmann::json& out) { return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace); }

// Nothing listed is a failure that says where to look, so that a script sees it too.
int nothingFound(bool listed) {
    if (listed) return 0;
    std::cerr << "kestrion-cli: no serial port found; 'kestrion-cli doctor' tells why and what to do\n";
    return kFailed;
}

// Lists what discoverPorts returns, as tab-separated lines or as one JSON array. USB facts are
// looked up per device and left off the text line when there are none.
int listOpening(bool json) {
    const auto probe = makeSerialChannel(kProbeBaud);
    auto out = nlohmann::json::array();
    const auto items = discoverPorts(*probe);
    for (const auto& item : items) {
        const auto usb = usbDeviceOf(item.deviceName);
        if (json) {
            // Takes the number from the text after the prefix. std::stoi throws when no number
            // follows, so the item text must keep the form of prefix, then number.
            const int number = std::stoi(item.text.substr(kPortItemPrefix.size()));
            out.push_back({{"port", number}, {"device", item.deviceName}, {"usb", usbJson(usb)}});
            continue;
        }
        std::cout << item.text << '\t' << item.deviceName;
        if (usb) std::cout << '\t' << describeUsbDevice(*usb);
        std::cout << '\n';
    }
    // Printed once after the loop, so an empty list still gives valid JSON, "[]", on standard
    // output, while the message and the failing exit code come from nothingFound.
    if (json) std::cout << shown(out) << '\n';
    return nothingFound(!items.empty());
}

// Unlike listOpening, keeps candidates that do not open and gives the reason as their state. One
// such candidate is enough for exit 0, so a script must read the states to know whether a port is
// usable.
int listAll(bool json) {
    const auto probe = makeSerialChannel(kProbeBaud);
    auto out = nlohmann::json::array();
    const auto candidates = inspectPorts(*probe);
    for (const auto& c : candidates) {
        const auto usb = usbDeviceOf(c.deviceName);
        const auto stable = stableNamesOf(c.deviceName);
        const std::string state = c.error ? explainFailure(c.error, c.deviceName) : "ok";
        if (json) {
            out.push_back({{"port", c.number}, {"device", c.deviceName}, {"state", state}, {"usb", usbJson(usb)},
                           {"by_id", stable.byId}, {"by_path", stable.byPath}});
            continue;
        }
        std::cout << c.number << '\t' << c.deviceName << '\t' << state;
        if (usb) std::cout << '\t' << describeUsbDevice(*usb);
        // The USB description and the stable names are added only where they exist, so the text
        // lines vary in their number of columns; the JSON objects keep the same keys throughout.
        for (const auto& name : stable.byId) std::cout << '\t' << name;
        for (const auto& name : stable.byPath) std::cout << '\t' << name;
        std::cout << '\n';
    }
    if (json) std::cout << shown(out) << '\n';
    return nothingFound(!candidates.empty());
}

}  // namespace

void addPortsVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("ports", "List the ports that open, as the window's port list does");
    // Shared with the callback, which keeps the options alive after this function returns; the
    // flags write into the same object during parsing.
    auto o = std::make_shared<Options>();
    verb->add_flag("--all", o->all, "Every candidate device, with 'ok' or why it does not open");
    verb->add_flag("--json", o->json, "Print a JSON array");
    verb->callback([o] { finish(o->all ? listAll(o->json) : listOpening(o->json)); });
}

}  // namespace kestrion::cli
