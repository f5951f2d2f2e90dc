// --influx: every reading as a point to InfluxDB (1.x, 2.x and what speaks its line protocol).
#include <iostream>
#include <mutex>

#include "exporters/http_courier.h"
#include "exporters/influx_points.h"
#include "exporters/outbox.h"
#include "monitor_outputs/output_kinds.h"
#include "monitor_outputs/secrets.h"

namespace kestrion::cli {
namespace {

// The line is joined before it is written, since both the courier's thread and finish tell things.
void tell(const std::string& line) { std::cerr << ("kestrion-cli: influx: " + line + '\n') << std::flush; }

// Points wait in a bounded outbox, like MQTT's states, and go in one request with the next
// reading's; the courier's thread sends them, so a slow or absent server never delays a reading.
class InfluxOutput final : public MonitorOutput {
public:
    InfluxOutput(std::string url, std::string token, std::string device)
        : url_(std::move(url)), token_(std::move(token)), device_(std::move(device)),
          server_(splitBase(url_.substr(0, url_.find('?'))).first) {}

    void taken(const Reading& reading) override {
        std::string line = influxLine(reading, device_);
        if (line.empty()) return;
        std::lock_guard lock(mutex_);
        waiting_.add(std::move(line) + '\n');
        // At most one flush is queued at a time. Of three readings taken during a slow send, the
        // first posts a flush and the other two only join the outbox, so that one flush takes all
        // three.
        if (!std::exchange(flushQueued_, true)) courier_.post([this] { flush(); });
    }
    void missed(const std::string&) override {}  // no point at all, so no series drops to zero
    // The courier is wound up before the mutex is taken, because a flush still at work needs that
    // mutex to put its batch back. What was put back is then counted here as not written.
    void finish(bool interrupted) override {
        interrupted ? void(courier_.abandon()) : courier_.finish();
        std::lock_guard lock(mutex_);
        if (const std::size_t unsent = waiting_.size() + waiting_.takeDropped()) {
            tell(std::to_string(unsent) + (unsent == 1 ? " reading" : " readings") + " not written to " + server_);
        }
    }

private:
    // How the last request that was not abandoned ended; flush compares it with the new outcome to
    // tell changes only.
    enum class State { Unknown, Writing, Away, Refused };

    // On the courier's thread.
    void flush() {
        std::deque<std::string> batch;
        {
            // The batch is taken and the flag cleared under one lock. A reading added later
            // therefore posts a flush of its own, and none is left waiting without one.
            std::lock_guard lock(mutex_);
            batch = waiting_.takeAll();
            flushQueued_ = false;
        }
        std::string lines;
        for (const auto& line : batch) lines += line;
        // Sent without holding the mutex, so taken() never waits for the network.
        const auto reply = courier_.send(server_, influxWriteRequest(url_, token_, lines));
        const auto verdict = judgeInfluxReply(reply.status, reply.body, reply.error);
        std::string told;
        {
            std::lock_guard lock(mutex_);
            // A failed batch returns to the outbox and goes with the next reading's flush. A
            // refused one is let go, so it does not hold up later points. An abandoned one returns
            // as well, for finish to count, and leaves the state as it was.
            if (reply.abandoned || verdict.kind == UploadVerdict::Failed) waiting_.putBack(std::move(batch));
            if (reply.abandoned) return;
            const State was = std::exchange(state_, verdict.kind == UploadVerdict::Sent     ? State::Writing
                                                    : verdict.kind == UploadVerdict::Failed ? State::Away
                                                                                            : State::Refused);
            // An unchanged state is not told again: Away, Away, Writing gives two lines, not
            // three. Refused goes on to the next test, since its reason may have changed.
            if (state_ == was && state_ != State::Refused) return;
            if (state_ == State::Refused && verdict.why == lastRefusal_) return;
            switch (state_) {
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
            default:
                lastRefusal_ = verdict.why;
                told = server_ + " refused the points (" + verdict.why + ")";
            }
            // Forgetting the reason lets the same refusal be told anew after a change: refused,
            // away, refused for the same reason gives three lines.
            if (state_ != State::Refused) lastRefusal_.clear();
        }
        tell(told);
    }

    const std::string url_, token_, device_, server_;
    // Guards the outbox and flushQueued_, which the monitor's and the courier's threads share.
    // state_ and lastRefusal_ are used in flush alone.
    std::mutex mutex_;
    Outbox waiting_{kKeptWhileAway};
    bool flushQueued_ = false;
    State state_ = State::Unknown;
    std::string lastRefusal_;
    Courier courier_;  // last: its thread ends before the rest goes
};

class InfluxKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--influx", url_, "Write every reading to InfluxDB: http://HOST:8086/write?db=NAME (1.x) or "
                                          "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET")
            ->check(influxUrlProblem);
        verb.add_option("--influx-tag", tag_, "The meter's name in the points' device tag (default: the port's, e.g. ttyUSB0)")
            ->check(influxTagProblem);
        addSecretOptions(verb, "--influx-token", tokenFile_, "the InfluxDB token", "KESTRION_INFLUX_TOKEN");
    }
    bool open(const MonitorRun& run, MonitorOutputs& outputs) override {
        if (url_.empty()) return true;
        // Only a token that cannot be read stops the opening; an empty one is passed on.
        const auto token = readSecret(tokenFile_, "KESTRION_INFLUX_TOKEN");
        if (!token) {
            std::cerr << "kestrion-cli: cannot read the token from " << tokenFile_ << '\n';
            return false;
        }
        std::string tag = tag_;
        if (tag.empty()) {  // the port's own name, as a tag may hold it
            tag = run.portName();
            // Each character is put to the check by itself and becomes '_' if refused. A name
            // given with --influx-tag is not altered, as that option has its own check.
            for (char& c : tag) {
                if (!influxTagProblem(std::string(1, c)).empty()) c = '_';
            }
        }
        outputs.push_back(std::make_unique<InfluxOutput>(url_, *token, tag));
        return true;
    }

private:
    std::string url_, tag_, tokenFile_;
};

}  // namespace

std::unique_ptr<OutputKind> influxKind() { return std::make_unique<InfluxKind>(); }

}  // namespace kestrion::cli
