#pragma once
// Where a monitor's readings go: a recording, /metrics, a broker, the window's charts. Each
// is told of every attempt, `reopen` after a log rotation (SIGHUP), and `finish` once at
// the end: `interrupted` when a signal ended the run, so that nothing is waited for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/reading.h"

namespace kestrion {

class MonitorOutput {
public:
    virtual ~MonitorOutput() = default;
    virtual void taken(const Reading& reading) = 0;
    virtual void missed(const std::string& cause) = 0;
    virtual void reopen() {}
    virtual void finish(bool /*interrupted*/) {}
};

using MonitorOutputs = std::vector<std::unique_ptr<MonitorOutput>>;

// Where an output tells, in a line, what the user must know of it: a failure, a return, what
// was not sent. The command line writes it to standard error; the window shows it.
using Tell = std::function<void(const std::string& line)>;

}  // namespace kestrion
