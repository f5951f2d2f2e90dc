// doctor: why no port shows up or no meter answers, and what to do about it. Asks each port
// that opens (or the one given) for the meter's status, and writes nothing else to a device.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "monitor/reading.h"
#include "protocol/reading_failure.h"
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

// One status exchange on a port that opens: what the meter says of its clock and battery, or
// why nothing answers.
struct Answer {
    // Tells how to read `told`: the clock and battery when true, the reason for the failure when
    // false.
    bool meter = false;
    std::string told;
};

Answer askMeter(const std::string& device) {
    Target target;
    target.device = device;
    const auto result = exchangeOnce(target, kStatusRequest);
    const auto values = readMeterValues(result.reply);
    if (!values) return {false, describeFailure(readingFailure(result, device))};
    std::string told = "a meter answers";
    if (values->clock) {
        const std::time_t pc = std::time(nullptr);
        const auto offset = meterClockTime(*values->clock, pc) - pc;
        if (offset == 0) {
            told += "; its clock agrees with the PC's";
        } else {
            told.append("; its clock is ").append(std::to_string(offset > 0 ? offset : -offset));
            told += offset > 0 ? " s ahead of the PC's" : " s behind the PC's";
        }
    }
    const auto now = std::chrono::system_clock::now();
    if (const auto mV = readingFrom(result.reply, now, 0)[Quantity::BatteryVoltage]) {
        char volts[16];
        std::snprintf(volts, sizeof volts, "%.2f", *mV / 1000);
        told += std::string("; battery ") + volts + " V";
    }
    return {true, told};
}

// What to do, in the words of the system the doctor runs on.
#ifdef _WIN32
constexpr const char* kNoDeviceAdvice =
    "plug the meter in; if Device Manager shows it under \"Other devices\" or with a warning sign, install the driver "
    "of its USB-serial adapter (CH340, CP210x or FTDI)";
constexpr const char* kNoMeterAdvice = "a built-in port (COM1, COM2) often has nothing on it; for the meter, check its cable";
#else
constexpr const char* kNoDeviceAdvice = "plug the meter in; for a USB adapter, 'sudo dmesg | tail' shows whether the system saw it";
constexpr const char* kNoMeterAdvice = "a built-in port (ttyS) often has nothing on it; for the meter, check its cable";
#endif

// Programs known to take serial ports from others. Windows does not say which program holds a
// port; a port in use says so where it does not open.
void programsThatTakePorts() {
#ifndef _WIN32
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
#endif
}

// Every port found, or only the one given, as it opens or not.
std::vector<PortCandidate> portsToAsk(const Target& given) {
    const auto probe = makeSerialChannel(kProbeBaud);
    // With neither a port number nor a device name given, all ports found are inspected.
    if (given.port == 0 && given.device.empty()) return inspectPorts(*probe);
    probe->open(given.deviceName());
    // The outcome of the open is taken from lastError(), so a port that fails stays in the list
    // with its reason instead of dropping out.
    std::vector<PortCandidate> one{{given.port, given.deviceName(), probe->lastError()}};
    // Closed again because askMeter() makes its own connection to the same device.
    probe->close();
    return one;
}

int run(const Target& given) {
    const auto candidates = portsToAsk(given);
    int opening = 0, answering = 0;
    std::cout << "Serial devices:\n";
    if (candidates.empty()) {
        finding("no serial device found (" + serialDeviceName(1) + ", " + serialDeviceName(100) + ", " +
                    serialDeviceName(200) + " and the like)",
                kNoDeviceAdvice);
    }
    for (const auto& c : candidates) {
        std::string line = c.number > 0 ? "Port " + std::to_string(c.number) + "  " + c.deviceName : c.deviceName;
        if (const auto usb = usbDeviceOf(c.deviceName)) line += "  (" + describeUsbDevice(*usb) + ")";
        const auto stable = stableNamesOf(c.deviceName);
        const auto alsoNamed = [&stable] {
            for (const auto& name : stable.byId) std::cout << "  also " << name << '\n';
            for (const auto& name : stable.byPath) std::cout << "  also " << name << '\n';
        };
        if (!c.error) {
            ++opening;
            const Answer answer = askMeter(c.deviceName);
            if (!answer.meter) {
                finding(line + ": opens, but no meter answers: " + answer.told, kNoMeterAdvice);
                alsoNamed();
                continue;
            }
            ++answering;
            // ttyUSB numbers follow the order of plugging in; a service wants the name that stays.
            finding(line + ": " + answer.told, stable.byId.empty() ? std::string()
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

    programsThatTakePorts();
    std::cout << (answering > 0 ? "Verdict: a meter answers on " + std::to_string(answering) +
                                      " port(s); pick it in the port list."
                  : opening > 0 ? "Verdict: " + std::to_string(opening) +
                                      " port(s) open, but no meter answers; see the findings above."
                                : std::string("Verdict: no port opens; see the findings above."))
              << '\n';
    return answering > 0 ? 0 : kFailed;
}

}  // namespace

void addDoctorVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("doctor", "Find out why no port shows up or no meter answers, and say what to do");
    auto given = std::make_shared<Target>();
    // At most one of the target options may be given, and none is allowed, which makes
    // portsToAsk() inspect all ports.
    addTargetOptions(verb, *given)->require_option(0, 1);
    verb->callback([given] { finish(run(*given)); });
}

}  // namespace kestrion::cli
