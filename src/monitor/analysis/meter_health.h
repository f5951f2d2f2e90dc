#pragma once
// Whether the meter itself is sound, from the readings it answers with: a tube that no
// longer counts (no new pulses for a while), a pulse counter that went back, and a clock
// that has drifted from the PC's. Told once when each begins and ends, like a rise.
#include <chrono>
#include <cstdint>
#include <optional>

#include "monitor/reading.h"

namespace kestrion {

struct HealthSettings {
    std::chrono::seconds silentAfter{30 * 60};  // no new pulses for this long is a problem
    double clockTolerance = 30;                 // seconds the clock may be off before it is told
};

enum class MeterProblem { None, NoPulses, CounterWentBack };
// "none", "no_pulses", "counter_went_back": as /metrics and MQTT name it.
const char* problemName(MeterProblem problem);

struct HealthState {
    enum class News { None, ProblemBegan, ProblemEnded, ClockOff, ClockBack, ClockSet };
    News news = News::None;  // what the last reading (or the last setting of the clock) changed
    MeterProblem problem = MeterProblem::None;
    std::int64_t problemSince = 0;            // seconds since 1970, while there is a problem
    std::optional<double> clockOffsetSeconds;  // the meter's clock minus the PC's, as last read
};

class MeterHealth {
public:
    explicit MeterHealth(HealthSettings settings = {});

    // A reading the meter answered with. One piece of news at a time: a problem first, the
    // clock's at the next reading.
    HealthState feed(const Reading& reading);
    // An attempt without a reading: the counter is judged afresh after it, since a meter
    // switched off and on again counts from the start.
    void missed() { lastTotal_.reset(); }
    // After the station set the meter's clock from an offset of `offsetBefore` seconds.
    HealthState clockSet(double offsetBefore);

private:
    HealthState::News judgeCounter(std::int64_t seconds, std::optional<double> total);
    HealthState::News judgeClock(std::optional<double> offset);

    HealthSettings settings_;
    HealthState state_;
    std::optional<double> lastTotal_;
    std::int64_t lastChange_ = 0;  // when the counter last moved on (or was first seen)
    bool clockOff_ = false;
};

}  // namespace kestrion
