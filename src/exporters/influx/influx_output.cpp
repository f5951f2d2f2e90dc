#include "exporters/influx/influx_output.h"

#include "exporters/influx/influx_points.h"

namespace kestrion {

InfluxOutput::InfluxOutput(std::string url, std::string token, std::string device, Tell tell)
    : url_(std::move(url)), token_(std::move(token)), device_(std::move(device)),
      server_(splitBase(url_.substr(0, url_.find('?'))).first), timeDigits_(influxTimeDigits(url_)), tell_(std::move(tell)) {}

void InfluxOutput::taken(const Reading& reading) {
    std::string line = influxLine(reading, device_, timeDigits_);
    if (line.empty()) return;
    std::lock_guard lock(mutex_);
    waiting_.add(std::move(line) + '\n');
    if (!std::exchange(flushQueued_, true)) courier_.post([this] { flush(); });
}

void InfluxOutput::finish(const FinishBound& bound) {
    courier_.finish(bound);
    std::lock_guard lock(mutex_);
    if (const std::size_t unsent = waiting_.size() + waiting_.takeDropped()) {
        tell_({.state = OutputNews::State::Failing, .event = OutputNews::Event::InfluxNotWritten, .where = server_, .count = unsent});
    }
}

// On the courier's thread.
void InfluxOutput::flush() {
    std::deque<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        batch = waiting_.takeAll();
        flushQueued_ = false;
    }
    std::string lines;
    for (const auto& line : batch) lines += line;
    const auto reply = courier_.send(server_, influxWriteRequest(url_, token_, lines));
    const auto verdict = judgeInfluxReply(reply.status, reply.body, reply.failure, token_);
    OutputNews news{.state = verdict.kind == UploadVerdict::Sent     ? OutputNews::State::Working
                             : verdict.kind == UploadVerdict::Failed ? OutputNews::State::Failing
                                                                     : OutputNews::State::Refused,
                    .where = server_,
                    .problem = verdict.problem};
    {
        std::lock_guard lock(mutex_);
        if (reply.abandoned || verdict.kind == UploadVerdict::Failed) waiting_.putBack(std::move(batch));
        if (reply.abandoned) return;
        const State was = std::exchange(state_, verdict.kind == UploadVerdict::Sent     ? State::Writing
                                                : verdict.kind == UploadVerdict::Failed ? State::Away
                                                                                        : State::Refused);
        const bool same = state_ == was && (state_ != State::Refused || verdict.problem == lastRefusal_);
        if (state_ != State::Refused) lastRefusal_ = {};
        // The event stays a success when the state is the same: only its time is new.
        switch (same ? State::Unknown : state_) {
        case State::Writing:
            news.event = OutputNews::Event::InfluxWriting;
            news.again = was != State::Unknown;
            news.count = waiting_.takeDropped();
            break;
        case State::Away:
            news.event = OutputNews::Event::InfluxAway;
            news.count = kKeptWhileAway;
            break;
        case State::Refused:
            lastRefusal_ = verdict.problem;
            news.event = OutputNews::Event::InfluxRefused;
            break;
        case State::Unknown:
            break;
        }
    }
    tell_(news);
}

}  // namespace kestrion
