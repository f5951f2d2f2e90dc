#include "exporters/influx/influx_output.h"
#include "exporters/influx/influx_words.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "exporters/influx/influx_points.h"
#include "monitor/file_path.h"
#include "monitor/recording/recording_tail.h"

namespace kestrion {
namespace {

// Beside the recording: how far it was written, for the catch-up after a restart.
constexpr const char* kMarkEnding = ".influx-written";

// Read back in batches this size, a pause between them, so that a day's backlog neither
// makes one huge request nor swamps the server.
constexpr std::size_t kCatchUpBatch = 5000;
constexpr auto kCatchUpPause = std::chrono::milliseconds(100);

// The mark beside the recording: "URL TAG SECONDS". Another server or tag starts afresh.
std::optional<std::int64_t> readMark(const std::string& mark, const std::string& key) {
    std::ifstream in(filePath(mark));
    std::string line;
    if (!std::getline(in, line) || line.rfind(key + " ", 0) != 0) return std::nullopt;
    try {
        return std::stoll(line.substr(key.size() + 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A pipe or a terminal (--csv /dev/stdout) is never read back: that would take its rows.
bool readableBack(const std::string& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(filePath(file), error);
}

std::int64_t secondsOf(const Reading& reading) {
    return std::chrono::duration_cast<std::chrono::seconds>(reading.time.time_since_epoch()).count();
}

}  // namespace

InfluxOutput::InfluxOutput(std::string url, std::string token, std::string device, RecordingPlace recording, Tell tell)
    : url_(std::move(url)), token_(std::move(token)), device_(std::move(device)),
      server_(splitBase(url_.substr(0, url_.find('?'))).first), recording_(std::move(recording)),
      timeDigits_(influxTimeDigits(url_)), tell_(std::move(tell)) {
    if (recording_.filesSince) writtenUpTo_ = readMark(recording_.mark + kMarkEnding, url_ + " " + device_);
    behind_ = writtenUpTo_.has_value();  // a run before may have left rows unwritten
}

void InfluxOutput::taken(const Reading& reading) {
    std::string line = influxLine(reading, device_, timeDigits_);
    if (line.empty()) return;
    std::lock_guard lock(mutex_);
    // Rows before this run's first are not this output's to write, unless a mark says so.
    if (!writtenUpTo_) writtenUpTo_ = secondsOf(reading) - 1;
    newest_ = secondsOf(reading);
    waiting_.add(std::move(line) + '\n');
    if (!std::exchange(flushQueued_, true)) courier_.post([this] { flush(); });
}

void InfluxOutput::finish(const FinishBound& bound) {
    courier_.finish(bound);
    std::lock_guard lock(mutex_);
    if (const std::size_t unsent = waiting_.size() + waiting_.takeDropped()) {
        tell_({.state = OutputNews::State::Failing, .words = &kInfluxNotWritten, .where = server_, .count = unsent});
    }
}

// On the courier's thread.
void InfluxOutput::flush() {
    std::deque<std::string> batch;
    std::int64_t newest = 0;
    {
        std::lock_guard lock(mutex_);
        batch = waiting_.takeAll();
        newest = newest_;
        flushQueued_ = false;
    }
    std::string lines;
    for (const auto& line : batch) lines += line;
    const auto reply = courier_.send(server_, influxWriteRequest(url_, token_, lines));
    const auto verdict = judgeInfluxReply(reply.status, reply.body, reply.failure, token_);
    const bool written = verdict.kind == UploadVerdict::Sent && !reply.abandoned;
    OutputNews news{.state = verdict.kind == UploadVerdict::Sent     ? OutputNews::State::Working
                             : verdict.kind == UploadVerdict::Failed ? OutputNews::State::Failing
                                                                     : OutputNews::State::Refused,
                    .where = server_,
                    .problem = verdict.problem};
    {
        std::lock_guard lock(mutex_);
        if (reply.abandoned || verdict.kind == UploadVerdict::Failed) waiting_.putBack(std::move(batch));
        if (reply.abandoned) return;
        // What the outbox dropped is in the recording, to be read back.
        behind_ |= written && waiting_.dropped() > 0 && recording_.filesSince;
        const State was = std::exchange(state_, verdict.kind == UploadVerdict::Sent     ? State::Writing
                                                : verdict.kind == UploadVerdict::Failed ? State::Away
                                                                                        : State::Refused);
        const bool same = state_ == was && (state_ != State::Refused || verdict.problem == lastRefusal_);
        if (state_ != State::Refused) lastRefusal_ = {};
        // The event stays a success when the state is the same: only its time is new.
        switch (same ? State::Unknown : state_) {
        case State::Writing:
            news.words = was != State::Unknown ? &kInfluxWritingAgain : &kInfluxWriting;
            news.count = behind_ ? 0 : waiting_.takeDropped();
            break;
        case State::Away:
            news.words = &kInfluxAway;
            news.count = kKeptWhileAway;
            break;
        case State::Refused:
            lastRefusal_ = verdict.problem;
            news.words = &kInfluxRefused;
            break;
        case State::Unknown:
            break;
        }
    }
    tell_(news);
    if (written && (!behind_ || catchUp())) keepWrittenUpTo(newest);
}

void InfluxOutput::keepWrittenUpTo(std::int64_t seconds) {
    {
        std::lock_guard lock(mutex_);
        writtenUpTo_ = seconds;
    }
    behind_ = false;
    if (!recording_.filesSince) return;
    const std::string written = recording_.mark + kMarkEnding + ".new";
    {
        std::ofstream out(filePath(written), std::ios::trunc);
        out << url_ << ' ' << device_ << ' ' << seconds << '\n';
        if (!out.flush()) return;
    }
    std::error_code error;
    std::filesystem::rename(filePath(written), filePath(recording_.mark + kMarkEnding), error);  // whole or not at all
}

bool InfluxOutput::catchUp() {
    std::int64_t after = 0;
    {
        std::lock_guard lock(mutex_);
        after = writtenUpTo_.value_or(0);
    }
    RecordedColumns missed;
    std::string read;  // the files, for the news
    for (const std::string& file : recording_.filesSince(after)) {
        if (!readableBack(file)) continue;
        missed.append(readingsAfter(file, after));
        read += (read.empty() ? "" : ", ") + file;
    }
    std::size_t caughtUp = 0;
    std::string lines;
    std::size_t inBatch = 0;
    for (std::size_t row = 0; row <= missed.size(); ++row) {
        if (row < missed.size()) {
            const std::string line = influxLine(missed.at(row), device_, timeDigits_);
            if (line.empty()) continue;
            lines += line + '\n';
            ++inBatch;
        }
        if (inBatch == 0 || (inBatch < kCatchUpBatch && row < missed.size())) continue;
        if (caughtUp > 0) std::this_thread::sleep_for(kCatchUpPause);
        const auto reply = courier_.send(server_, influxWriteRequest(url_, token_, lines));
        if (reply.abandoned || judgeInfluxReply(reply.status, reply.body, reply.failure, token_).kind != UploadVerdict::Sent) {
            return false;  // the rest at the next reading
        }
        caughtUp += inBatch;
        lines.clear();
        inBatch = 0;
    }
    {
        std::lock_guard lock(mutex_);
        waiting_.takeDropped();  // they are written now
    }
    tell_({.words = &kInfluxCaughtUp, .where = server_, .what = read, .count = caughtUp});
    return true;
}

}  // namespace kestrion
