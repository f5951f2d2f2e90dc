#include "cli/meter_link.h"

#include <iostream>

#include "line_escape.h"
#include "protocol/reading_failure.h"
#include "serial/failure_cause.h"
#include "protocol/no_close_timer.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_names.h"

namespace kestrion::cli {

// A device path wins over the port number, which is looked up only when no path is set.
std::string Target::deviceName() const { return device.empty() ? serialDeviceName(port) : device; }

CLI::Option_group* addTargetOptions(CLI::App* verb, Target& target) {
    auto* where = verb->add_option_group("port", "Where the meter is (one of these)");
    // Port 0 never opens: asking for it is a mistake on the command line.
    where->add_option("--port", target.port, "Port number, as in the port list")->check(CLI::Range(1, kPortNumberCount - 1));
    // An empty path would mean every port to doctor and an unopenable one to the rest.
    where->add_option("--device", target.device, "Device path instead of a port number")->check([](const std::string& path) {
        return path.empty() ? "--device takes a device path, not an empty one" : std::string();
    });
    where->require_option(1);
    return where;
}

ExchangeResult exchangeOnce(const Target& target, const std::string& text) {
    const auto channel = makeSerialChannel(kDeviceBaud);
    SteadySettleWait settle;
    NoCloseTimer timer;
    // The exchange borrows the channel, the wait and the timer, so they are declared before it and
    // outlive it.
    Exchange exchange(*channel, settle, timer, [&] { return target.deviceName(); });
    return exchange.run(text);
}

std::optional<MeterValues> readMeter(const Target& target) {
    const auto result = exchangeOnce(target, kStatusRequest);
    auto values = readMeterValues(result.reply);
    if (!values) printRefreshFailure(target, result);
    return values;
}

void printRefreshFailure(const Target& target, const ExchangeResult& result) {
    // The window's warning, in the command line's English.
    std::cerr << "kestrion-cli: could not connect to the meter; check the settings, the connection and the equipment\n";
    printFailure(target, describeFailure(readingFailure(result, target.deviceName())));
}

// An open port with 20 of 57 bytes written tells "only 20 of 57 bytes sent" and the cause; a port
// that did not open tells the cause alone. An error code of 0 has nothing to explain, hence the
// fixed wording.
bool wentOutWhole(const Target& target, const ExchangeResult& result, std::size_t size) {
    if (result.portOpen && result.written == size) return true;
    const std::string cause = result.error ? explainFailure(result.error, target.deviceName()) : "the write failed";
    printFailure(target, result.portOpen ? "only " + std::to_string(result.written) + " of " + std::to_string(size) +
                                               " bytes sent: " + cause
                                         : cause);
    return false;
}

bool sendFrame(const Target& target, const std::string& frame) {
    return wentOutWhole(target, exchangeOnce(target, frame), frame.size());
}

std::optional<MeterValues> sendAndReadBack(const Target& target, const std::string& frame) {
    // After a failed send the meter is not read: the cause has been told, and old values could
    // pass for the result.
    if (!sendFrame(target, frame)) return std::nullopt;
    return readMeter(target);
}

CLI::App* addWritingVerb(CLI::App* verb, const std::string& name, const std::string& description, bool& dryRun) {
    auto* writing = verb->add_subcommand(name, description);
    // Lets options unknown to this subcommand go up to the parent verb, where --port and --device
    // are declared.
    writing->fallthrough();
    writing->add_flag("--dry-run", dryRun, "Print the frame that would be sent and send nothing");
    return writing;
}

void printFailure(const Target& target, const std::string& cause) {
    std::cerr << "kestrion-cli: " << target.deviceName() << ": " << cause << '\n';
}

void printUpdates(const std::string& reply) {
    for (const auto& update : decodeStatusReply(reply, Language::English)) {
        std::cout << displayTargetName(update.target) << '\t' << escapeLine(update.text) << '\n';
    }
}

}  // namespace kestrion::cli
