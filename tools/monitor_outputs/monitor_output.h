#pragma once
// Where the monitor's readings go. Each output opens itself from the options; the schedule
// tells every output of each attempt, `reopen` after a log rotation (SIGHUP), and `finish`
// once at the end: `interrupted` when a signal ended the run, so that nothing is waited for.
#include <memory>
#include <string>
#include <vector>

#include "monitor/reading.h"
#include "monitor_outputs/monitor_options.h"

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

// Adds the outputs the options ask for; false, with the reason told on standard error,
// when one of them cannot start.
using OutputOpener = bool (*)(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
