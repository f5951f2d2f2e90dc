#pragma once
// One monitor at work: a reading of the meter in each slot of a fixed schedule, told to every
// output with what the rise detector made of it, and the slots that a slow attempt overran
// told as missed. kestrion-cli monitor and the monitor window both drive one, so that both
// count and record an outage alike.
#include <functional>
#include <optional>
#include <string>

#include "monitor/monitor_output.h"
#include "monitor/analysis/meter_health.h"
#include "monitor/station/monitor_schedule.h"
#include "monitor/recording/recorded_columns.h"
#include "monitor/analysis/rise_detector.h"
#include "serial/serial_channel.h"

namespace kestrion {

class MonitorStation {
public:
    using Clock = MonitorSchedule::Clock;

    // The first slot is due at once. `now` is the clock (a test's own in tests).
    MonitorStation(SerialChannel& channel, std::string device, Clock::duration interval, MonitorOutputs outputs,
                   std::function<Clock::time_point()> now = Clock::now);

    // The attempt of the slot due, then the slots it overran, at most `slotsLeft` in all
    // (0: no end). Returns the slots used.
    int attempt(int slotsLeft = 0);
    Clock::time_point next() const { return schedule_.next(); }  // when the next slot is due

    // The rise detector learns from a recording's readings of the last day first, telling
    // nothing, so that a restarted station need not learn its baseline afresh. Returns the
    // readings learned from.
    std::size_t learnFrom(const RecordedColumns& readings, std::int64_t nowSeconds);
    // The same from a CSV recording at `path` (in the file system's encoding); 0 when there is
    // none or it holds nothing of the last day.
    std::size_t learnFromFile(const std::string& path);

    // How rises are found; before learning and the first attempt.
    void tuneRises(RiseSettings settings) { rises_ = RiseDetector(settings); }
    // How the meter's health is judged; before the first attempt.
    void watchHealth(HealthSettings settings) { health_ = MeterHealth(settings); }
    // Sets the meter's clock to the PC's when a reading finds it more than kClockSetAbove off,
    // at most once in each `every`. Off unless asked for: the clock is the only thing a
    // station writes to the meter.
    void setClockEvery(Clock::duration every) { setClockEvery_ = every; }
    static constexpr double kClockSetAbove = 2;  // seconds
    // Its name among a station's choices: --set-clock-every, and the window's "Прибор" tab.
    static constexpr char kSetClockEvery[] = "set-clock-every";
    static constexpr int kSetClockEveryMostHours = 24 * 366;  // its range begins at 1

    void reopen();
    // Ends every output: at once when `interrupted`, otherwise within kLongestFinish, and
    // as soon as `cut` says so.
    void finish(bool interrupted, std::function<bool()> cut = {});

private:
    void missed(const ReadingFailure& failure);
    void setClockIfDue(const HealthState& health);
    void keepClimate(const Reading& reading, std::int64_t seconds);

    SerialChannel& channel_;
    std::string device_;
    MonitorOutputs outputs_;
    std::function<Clock::time_point()> now_;
    MonitorSchedule schedule_;
    RiseDetector rises_;
    RecordedColumns climate_{QuantitySet()
                                 .set(static_cast<std::size_t>(Quantity::PressureCurrent))
                                 .set(static_cast<std::size_t>(Quantity::TemperatureCurrent))};  // for the rises
    MeterHealth health_;
    std::optional<Clock::duration> setClockEvery_;
    std::optional<Clock::time_point> clockSetAt_;
};

}  // namespace kestrion
