#pragma once
// A kind of output of `kestrion-cli monitor`: its own options, the checks across them, and
// its opening.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "cli/meter_link.h"
#include "cli/monitor_console.h"
#include "monitor/monitor_output.h"
#include "serial/port_names.h"

namespace kestrion::cli {

// What every output may know of the run.
struct MonitorRun {
    Target target;
    int interval = 10;  // seconds
    int count = 0;      // slots to run; 0 for no end

    // The port's own name, the last part of its path: "ttyUSB0", "COM5".
    std::string portName() const { return kestrion::portName(target.deviceName()); }
};

// How an output's news reach the user: its lines on standard error, each whole even when
// outputs tell from their own threads. States are for the window.
inline void tellOnStandardError(const OutputNews& news) {
    if (!news.line.empty()) tellLine(news.line);
}

class OutputKind {
public:
    virtual ~OutputKind() = default;
    // Its options on the verb, with the checks of each value; the config file takes them too.
    virtual void addOptions(CLI::App& verb) = 0;
    // Why its options do not go together (read once the config file is); empty when they do.
    virtual std::string problem(const MonitorRun& /*run*/) const { return {}; }
    // Adds the outputs its options ask for; false, with the reason told on standard error,
    // when one of them cannot start.
    virtual bool open(const MonitorRun& run, MonitorOutputs& outputs) = 0;
    // The files it writes to, so that the monitor's summary stays out of them.
    virtual std::vector<std::string> files() const { return {}; }
    // Where what it opened goes, for the start line ("rows to FILE"); never a secret.
    virtual std::vector<std::string> destinations() const { return {}; }
};

}  // namespace kestrion::cli
