#include "monitor/monitor_station.h"

#include <cmath>

#include "monitor/fast_reading.h"

namespace kestrion {

// Members are initialised in their declared order, so now_ has to be declared before schedule_,
// which calls it.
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
        const RiseState state = rises_.state(rises_.feed(seconds, r[Quantity::TotalPulses].value_or(NAN)));
        for (const auto& output : outputs_) output->judged(state);
    } else {
        missed(outcome.cause);
    }
    int used = 1;
    for (int overran = schedule_.attemptEnded(now_()); overran > 0 && (slotsLeft == 0 || used < slotsLeft); --overran) {
        ++used;
        missed(MonitorSchedule::kOverranCause);
    }
    return used;
}

void MonitorStation::reopen() {
    for (const auto& output : outputs_) output->reopen();
}

void MonitorStation::finish(bool interrupted, std::function<bool()> cut) {
    // An interrupted end gets a deadline that is already reached. All outputs share the one bound,
    // so a slow one uses up the time of those after it.
    const FinishBound bound{std::chrono::steady_clock::now() + (interrupted ? Clock::duration{} : kLongestFinish),
                            std::move(cut)};
    for (const auto& output : outputs_) output->finish(bound);
}

void MonitorStation::missed(const std::string& cause) {
    for (const auto& output : outputs_) output->missed(cause);
}

}  // namespace kestrion
