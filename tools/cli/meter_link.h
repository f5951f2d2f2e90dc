#pragma once
// What the online verbs share: where the meter is, one exchange with it, and how a
// failure is told.
#include <CLI/CLI.hpp>

#include <string>

#include "protocol/exchange.h"

namespace kestrion::cli {

struct Target {
    int port = 0;
    std::string device;
    std::string deviceName() const;
};

// --port N or --device PATH, exactly one.
void addTargetOptions(CLI::App* verb, Target& target);

// One exchange as the window runs it: open, write, settle, read.
ExchangeResult exchangeOnce(const Target& target, const std::string& text);

// "kestrion-cli: DEVICE: CAUSE" on standard error.
void printFailure(const Target& target, const std::string& cause);

// The display updates of a reply, one "target<TAB>text" line each.
void printUpdates(const std::string& reply);

}  // namespace kestrion::cli
