/*
 * Collects readings as lines of text and writes them to the server in batches. The caller's thread
 * adds a line to the outbox and queues a flush; the courier's thread empties the outbox, sends
 * everything in one request and turns the reply into news. Both sides meet under mutex_, which is
 * not held during the request. A failed batch goes back to wait for the flush that the next
 * reading queues.
 */
#include "exporters/influx/influx_output.h"

#include "exporters/influx/influx_points.h"

namespace kestrion {

// The members are initialised in the order of their declaration, so server_ and timeDigits_ can
// read url_; the parameter `url` has been moved from by then.
InfluxOutput::InfluxOutput(std::string url, std::string token, std::string device, Tell tell)
    : url_(std::move(url)), token_(std::move(token)), device_(std::move(device)),
      server_(splitBase(url_.substr(0, url_.find('?'))).first), timeDigits_(influxTimeDigits(url_)), tell_(std::move(tell)) {}

void InfluxOutput::taken(const Reading& reading) {
    std::string line = influxLine(reading, device_, timeDigits_);
    // A reading without a single value has no line, and so causes no request either.
    if (line.empty()) return;
    std::lock_guard lock(mutex_);
    waiting_.add(std::move(line) + '\n');
    // At most one flush is queued at a time; readings that arrive before it runs join its batch.
    if (!std::exchange(flushQueued_, true)) courier_.post([this] { flush(); });
}

void InfluxOutput::finish(const FinishBound& bound) {
    // Must come before the lock: the courier joins its thread, and a flush there may be waiting
    // for mutex_. Afterwards no flush can run, so the count below is final.
    courier_.finish(bound);
    std::lock_guard lock(mutex_);
    if (const std::size_t unsent = waiting_.size() + waiting_.takeDropped()) {
        std::string told = std::to_string(unsent);
        told += unsent == 1 ? " reading" : " readings";
        told += " not written to " + server_;
        tell_({OutputNews::State::Failing, "influx: " + told});
    }
}

// On the courier's thread.
void InfluxOutput::flush() {
    std::deque<std::string> batch;
    {
        std::lock_guard lock(mutex_);
        batch = waiting_.takeAll();
        // Cleared under the same lock that empties the outbox, so a reading added from here on
        // queues a flush of its own instead of being left behind.
        flushQueued_ = false;
    }
    std::string lines;
    for (const auto& line : batch) lines += line;
    // Sent without the lock, so that taken() does not wait for the network.
    const auto reply = courier_.send(server_, influxWriteRequest(url_, token_, lines));
    const auto verdict = judgeInfluxReply(reply.status, reply.body, reply.error, token_);
    OutputNews news{verdict.kind == UploadVerdict::Sent     ? OutputNews::State::Working
                    : verdict.kind == UploadVerdict::Failed ? OutputNews::State::Failing
                                                            : OutputNews::State::Refused,
                    {}};
    {
        std::lock_guard lock(mutex_);
        // An abandoned batch goes back so that finish() counts it as unsent. A refused one is not
        // put back, as the same points would be refused again and hold up later ones.
        if (reply.abandoned || verdict.kind == UploadVerdict::Failed) waiting_.putBack(std::move(batch));
        if (reply.abandoned) return;
        const State was = std::exchange(state_, verdict.kind == UploadVerdict::Sent     ? State::Writing
                                                : verdict.kind == UploadVerdict::Failed ? State::Away
                                                                                        : State::Refused);
        // A second refusal for another reason counts as a change, so its new cause is told.
        const bool same = state_ == was && (state_ != State::Refused || verdict.why == lastRefusal_);
        if (state_ != State::Refused) lastRefusal_.clear();
        std::string& told = news.line;  // stays empty when the state is the same: only its time is new
        // Unknown stands here for "nothing new to say": state_ itself has just been set to one of
        // the other three.
        switch (same ? State::Unknown : state_) {
        case State::Writing: {
            const std::size_t dropped = waiting_.takeDropped();
            told = "writing to " + server_ + (was == State::Unknown ? "" : " again") +
                   (dropped ? "; " + std::to_string(dropped) + " readings taken meanwhile were dropped" : "");
            break;
        }
        case State::Away:
            told = "cannot write to " + server_ + " (" + verdict.why + "); readings go on, and the newest " +
                   std::to_string(kKeptWhileAway) + " wait to be written";
            break;
        case State::Refused:
            lastRefusal_ = verdict.why;
            told = server_ + " refused the points (" + verdict.why + ")";
            break;
        case State::Unknown:
            break;
        }
        if (!told.empty()) told.insert(0, "influx: ");
    }
    // Called after the lock is released, so a slow receiver does not block taken().
    tell_(news);
}

}  // namespace kestrion
