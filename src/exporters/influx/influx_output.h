#pragma once
// Every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol). Points
// wait in a bounded outbox, like MQTT's states, and go in one request with the next reading's;
// the courier's thread sends them, so a slow or absent server never delays a reading. What
// the outbox could not keep through an outage is read back from the station's recording
// once the server is back, as is what a restart of the station left unwritten: the time up
// to which every row is written is kept beside the recording.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "exporters/http_courier.h"
#include "exporters/outbox.h"
#include "exporters/output_declaration.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class InfluxOutput final : public MonitorOutput {
public:
    // `url` as influxUrlProblem takes it; `device` is the points' device tag.
    InfluxOutput(std::string url, std::string token, std::string device, RecordingPlace recording, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure&) override {}  // no point at all, so no series drops to zero
    void finish(const FinishBound& bound) override;

private:
    enum class State { Unknown, Writing, Away, Refused };
    void flush();
    // On the courier's thread, with the server back: the recording's rows after writtenUpTo_,
    // in batches. Whether all went.
    bool catchUp();
    void keepWrittenUpTo(std::int64_t seconds);

    const std::string url_, token_, device_, server_;
    const RecordingPlace recording_;
    const int timeDigits_;  // of the timestamps, as the URL's precision= asks
    Tell tell_;
    std::mutex mutex_;
    Outbox waiting_{kKeptWhileAway};
    bool flushQueued_ = false;
    State state_ = State::Unknown;
    // Every row of the recording up to this time is written; after it, while behind_, some
    // may not be (dropped in an outage, or left by a run before).
    std::optional<std::int64_t> writtenUpTo_;
    std::int64_t newest_ = 0;  // the newest reading's time
    bool behind_ = false;      // the courier's alone
    UploadProblem lastRefusal_;
    Courier courier_;  // last: its thread ends before the rest goes
};

}  // namespace kestrion
