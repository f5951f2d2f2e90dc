#pragma once
// Every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol). Points
// wait in a bounded outbox, like MQTT's states, and go in one request with the next reading's;
// the courier's thread sends them, so a slow or absent server never delays a reading.
#include <mutex>
#include <string>

#include "exporters/http_courier.h"
#include "exporters/outbox.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class InfluxOutput final : public MonitorOutput {
public:
    // `url` as influxUrlProblem takes it; `device` is the points' device tag.
    InfluxOutput(std::string url, std::string token, std::string device, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure&) override {}  // no point at all, so no series drops to zero
    void finish(const FinishBound& bound) override;

private:
    enum class State { Unknown, Writing, Away, Refused };
    void flush();

    const std::string url_, token_, device_, server_;
    const int timeDigits_;  // of the timestamps, as the URL's precision= asks
    Tell tell_;
    std::mutex mutex_;
    Outbox waiting_{kKeptWhileAway};
    bool flushQueued_ = false;
    State state_ = State::Unknown;
    UploadProblem lastRefusal_;
    Courier courier_;  // last: its thread ends before the rest goes
};

}  // namespace kestrion
