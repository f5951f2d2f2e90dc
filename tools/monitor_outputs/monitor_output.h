#pragma once
// Where the monitor's readings go. Each kind of output brings its own options, the checks
// across them and its opening; the schedule tells every output of each attempt, `reopen`
// after a log rotation (SIGHUP), and `finish` once at the end: `interrupted` when a signal
// ended the run, so that nothing is waited for.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "cli/meter_link.h"
#include "monitor/reading.h"

namespace kestrion::cli {

class MonitorOutput {
public:
    virtual ~MonitorOutput() = default;
    virtual void taken(const Reading& reading) = 0;
    virtual void missed(const std::string& cause) = 0;
    virtual void reopen() {}
    virtual void finish(bool /*interrupted*/) {}
};

using MonitorOutputs = std::vector<std::unique_ptr<MonitorOutput>>;

// What every output may know of the run.
struct MonitorRun {
    Target target;
    int interval = 10;  // seconds
    int count = 0;      // slots to run; 0 for no end
};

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
};

}  // namespace kestrion::cli
