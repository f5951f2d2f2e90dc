#pragma once
// What the online verbs share: where the meter is, one exchange with it, and how a
// failure is told.
#include <CLI/CLI.hpp>

#include <ctime>
#include <string>

#include "settings/meter_values.h"
#include "protocol/exchange.h"

namespace kestrion::cli {

struct Target {
    int port = 0;
    std::string device;
    std::string deviceName() const;
};

// --port N or --device PATH, exactly one; the group of the two.
CLI::Option_group* addTargetOptions(CLI::App* verb, Target& target);

// One exchange as the window runs it: open, write, settle, read.
ExchangeResult exchangeOnce(const Target& target, const std::string& text);

// One refresh read as the meter's values; none, after the warning and the cause are
// printed, when the reply is not complete.
std::optional<MeterValues> readMeter(const Target& target);

// False, after the cause is printed, unless the port opened and took all `size` bytes.
bool wentOutWhole(const Target& target, const ExchangeResult& result, std::size_t size);

// The window's connection warning, then the device and why the reply is not complete.
void printRefreshFailure(const Target& target, const ExchangeResult& result);

// One exchange of a command frame; false, after the cause is printed, unless it went out whole.
bool sendFrame(const Target& target, const std::string& frame);

// Sends a frame, then reads the meter again to check it; none after a failure, told.
std::optional<MeterValues> sendAndReadBack(const Target& target, const std::string& frame);

// A verb's writing subcommand: --port and --device may also stand after it, and --dry-run
// prints the frame instead of sending it.
CLI::App* addWritingVerb(CLI::App* verb, const std::string& name, const std::string& description, bool& dryRun);

// "kestrion-cli: DEVICE: CAUSE" on standard error.
void printFailure(const Target& target, const std::string& cause);

// The display updates of a reply, one "target<TAB>text" line each.
void printUpdates(const std::string& reply);

}  // namespace kestrion::cli
