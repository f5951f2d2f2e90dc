// doctor: why no port shows up, and what to do about it. Reads only; never writes to a device.
#include <iostream>

#include "cli/exit_codes.h"
#include "cli/verbs.h"
#include "serial/device_facts.h"
#include "serial/failure_cause.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "serial/port_names.h"

namespace kestrion::cli {
namespace {

void finding(const std::string& what, const std::string& todo = {}) {
    std::cout << "- " << what << '\n';
    if (!todo.empty()) std::cout << "  " << todo << '\n';
}

int run() {
    const auto probe = makeSerialChannel(kProbeBaud);
    const auto candidates = inspectPorts(*probe);
    int opening = 0;
    std::cout << "Serial devices:\n";
    if (candidates.empty()) {
        finding("no serial device found (" + serialDeviceName(1) + ", " + serialDeviceName(100) + ", " +
                    serialDeviceName(200) + " and the like)",
                "plug the meter in; for a USB adapter, 'sudo dmesg | tail' shows whether the system saw it");
    }
    for (const auto& c : candidates) {
        std::string line = "Port " + std::to_string(c.number) + "  " + c.deviceName;
        if (const auto usb = usbDeviceOf(c.deviceName)) line += "  (" + describeUsbDevice(*usb) + ")";
        const auto stable = stableNamesOf(c.deviceName);
        const auto alsoNamed = [&stable] {
            for (const auto& name : stable.byId) std::cout << "  also " << name << '\n';
            for (const auto& name : stable.byPath) std::cout << "  also " << name << '\n';
        };
        if (!c.error) {
            ++opening;
            // ttyUSB numbers follow the order of plugging in; a service wants the name that stays.
            finding(line + ": opens", stable.byId.empty() ? std::string()
                                      : "for a service or a config file use --device " + stable.byId.front() +
                                            ": it stays the same after a re-plug");
            alsoNamed();
            continue;
        }
        const auto facts = inspectDevice(c.deviceName);
        finding(line + ": does not open", explainFailure(c.error, c.deviceName, facts));
        alsoNamed();
        if (!facts.group.empty() && c.error.kind != FailureKind::PermissionDenied) {
            std::cout << "  you are " << (facts.userInGroup ? "" : "not ") << "in its group '" << facts.group << "'\n";
        }
    }

    std::cout << "Programs that take serial ports:\n";
    bool any = false;
    if (isProgramRunning("brltty")) {
        any = true;
        finding("brltty is running: it takes over CH340/CH341 USB serial adapters, so their port vanishes",
                "if you use no braille display: sudo apt remove brltty");
    }
    if (isProgramRunning("ModemManager")) {
        any = true;
        finding("ModemManager is running: it probes new serial ports for a while after they appear",
                "wait a few seconds after plugging the meter in, or: sudo systemctl stop ModemManager");
    }
    if (!any) finding("none running (brltty, ModemManager)");

    std::cout << (opening > 0 ? "Verdict: " + std::to_string(opening) + " port(s) open; pick one in the port list."
                              : std::string("Verdict: no port opens; see the findings above."))
              << '\n';
    return opening > 0 ? 0 : kFailed;
}

}  // namespace

void addDoctorVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("doctor", "Find out why no port shows up, and say what to do");
    verb->callback([] { finish(run()); });
}

}  // namespace kestrion::cli
