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

// What an output tells of itself: the state it is in now, and a line when the user must know
// something (a failure, a return, what was not sent). The command line writes the lines to
// standard error; the window shows the state of each output and the time of its last success.
struct OutputNews {
    enum class State { Working, Failing, Paused, Refused };
    State state = State::Working;
    std::string line;  // empty for one more success like those before
};
using Tell = std::function<void(const OutputNews& news)>;

}  // namespace kestrion
