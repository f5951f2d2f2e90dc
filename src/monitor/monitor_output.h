#pragma once
// Where a monitor's readings go: a recording, /metrics, a broker, the window's charts. Each
// is told of every attempt and of what the rise detector made of each reading, `reopen`
// after a log rotation (SIGHUP), and `finish` once at the end, which waits for what is still
// being sent no longer than its bound allows.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/analysis/meter_health.h"
#include "monitor/analysis/rise_detector.h"
#include "monitor/output_news.h"
#include "monitor/reading.h"
#include "monitor/recording/recorded_columns.h"
#include "protocol/reading_failure.h"

namespace kestrion {

// How long the end may wait for servers to take what is still queued: until `by`, and not
// at all once `cut` says so (a signal, a window closing). A handler can only set a flag, so
// `cut` is asked again and again rather than waited on.
struct FinishBound {
    std::chrono::steady_clock::time_point by;
    std::function<bool()> cut;  // may be empty

    bool reached() const { return std::chrono::steady_clock::now() >= by || (cut && cut()); }
};

// What a normal end gives slow or dead servers, for all outputs together.
inline constexpr std::chrono::seconds kLongestFinish{3};

class MonitorOutput {
public:
    virtual ~MonitorOutput() = default;
    virtual void taken(const Reading& reading) = 0;
    virtual void missed(const ReadingFailure& failure) = 0;
    // After each reading: whether the count rate has risen beyond chance over its baseline.
    virtual void riseJudged(const RiseState& /*state*/) {}
    // After each reading, and after the station set the meter's clock: the meter's own health.
    virtual void healthChecked(const HealthState& /*health*/) {}
    // Before the first reading: what the station's recording holds of the last day.
    virtual void recordingLearned(const RecordedColumns& /*readings*/, std::int64_t /*nowSeconds*/) {}
    virtual void reopen() {}
    virtual void finish(const FinishBound& /*bound*/) {}
};

using MonitorOutputs = std::vector<std::unique_ptr<MonitorOutput>>;

// What an output tells of itself: the state it is in now, and what the user must know (a
// failure, a return, what was not sent). The command line writes it to standard error; the
// window shows the state of each output and the time of its last success.
using Tell = std::function<void(const OutputNews& news)>;

}  // namespace kestrion
