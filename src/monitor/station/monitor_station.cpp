#include "monitor/station/monitor_station.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/file_path.h"
#include "monitor/recording/recording.h"
#include "monitor/station/fast_reading.h"
#include "protocol/no_close_timer.h"
#include "settings/clock_captures.h"

namespace kestrion {

MonitorStation::MonitorStation(SerialChannel& channel, std::string device, Clock::duration interval,
                               MonitorOutputs outputs, std::function<Clock::time_point()> now)
    : channel_(channel), device_(std::move(device)), outputs_(std::move(outputs)), now_(std::move(now)),
      schedule_(now_(), interval) {}

int MonitorStation::attempt(int slotsLeft) {
    const auto outcome = takeReading(channel_, device_);
    if (outcome.reading) {
        const Reading& r = *outcome.reading;
        for (const auto& output : outputs_) output->taken(r);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(r.time.time_since_epoch()).count();
        keepClimate(r, seconds);
        RiseState state = rises_.state(rises_.feed(seconds, r[Quantity::TotalPulses].value_or(NAN)));
        if (state.rise) state.rise->climate = riseClimate(climate_, state.rise->began, state.rise->ended.value_or(seconds));
        for (const auto& output : outputs_) output->riseJudged(state);
        const HealthState health = health_.feed(r);
        for (const auto& output : outputs_) output->healthChecked(health);
        setClockIfDue(health);
    } else {
        missed(outcome.failure);
    }
    int used = 1;
    for (int overran = schedule_.attemptEnded(now_()); overran > 0 && (slotsLeft == 0 || used < slotsLeft); --overran) {
        ++used;
        missed({.kind = ReadingFailure::Kind::Overran, .device = device_});
    }
    return used;
}

// Enough for the hours before a rise and the longest a rise lasts before it is a move, dropped
// an hour at a time.
void MonitorStation::keepClimate(const Reading& reading, std::int64_t seconds) {
    constexpr std::int64_t kKept = 24 * 3600;
    climate_.append(reading);
    if (climate_.seconds(0) < seconds - kKept - 3600) {
        climate_ = readingsBetween(climate_, seconds - kKept, std::numeric_limits<std::int64_t>::max());
    }
}

std::size_t MonitorStation::learnFrom(const RecordedColumns& readings, std::int64_t nowSeconds) {
    constexpr std::int64_t kDay = 24 * 60 * 60;  // what the baseline keeps
    for (const auto& output : outputs_) output->recordingLearned(readings, nowSeconds);
    std::size_t learned = 0;
    for (std::size_t row = 0; row < readings.size(); ++row) {
        if (readings.seconds(row) < nowSeconds - kDay || readings.seconds(row) > nowSeconds) continue;
        rises_.feed(readings.seconds(row), readings.valueOrNaN(Quantity::TotalPulses, row));
        ++learned;
    }
    rises_.resumeAfterRestart();
    return learned;
}

std::size_t MonitorStation::learnFromFile(const std::string& path) {
    // A FIFO (--csv /dev/stdout, a pipe) would block the start: only a regular file is read.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(filePath(path), error)) return 0;
    std::ifstream in(filePath(path), std::ios::binary);
    if (!in) return 0;
    const Recording recorded = readRecording(in, 0, {}, kStatisticsQuantities);
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return learnFrom(recorded.readings, now.count());
}

void MonitorStation::setClockIfDue(const HealthState& health) {
    const auto offset = health.clockOffsetSeconds;
    if (!setClockEvery_ || !offset || std::abs(*offset) <= kClockSetAbove) return;
    const auto now = now_();
    if (clockSetAt_ && now - *clockSetAt_ < *setClockEvery_) return;
    // The window's own exchange, so the meter sees the same frame and timing as from its
    // time editor.
    SteadySettleWait settle;
    NoCloseTimer timer;
    Exchange exchange(channel_, settle, timer, [this] { return device_; });
    const std::string frame = clockFrameAt(std::time(nullptr));
    const ExchangeResult result = exchange.run(frame);
    exchange.closeTimerExpired();
    if (!result.portOpen || result.written != frame.size()) return;  // the next reading tries again
    clockSetAt_ = now;
    const HealthState set = health_.clockSet(*offset);
    for (const auto& output : outputs_) output->healthChecked(set);
}

void MonitorStation::reopen() {
    for (const auto& output : outputs_) output->reopen();
}

void MonitorStation::finish(bool interrupted, std::function<bool()> cut) {
    const FinishBound bound{std::chrono::steady_clock::now() + (interrupted ? Clock::duration{} : kLongestFinish),
                            std::move(cut)};
    for (const auto& output : outputs_) output->finish(bound);
}

void MonitorStation::missed(const ReadingFailure& failure) {
    health_.missed();
    for (const auto& output : outputs_) output->missed(failure);
}

}  // namespace kestrion
