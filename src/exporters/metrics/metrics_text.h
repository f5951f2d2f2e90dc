#pragma once
// The monitor's figures in the Prometheus text exposition format: a gauge for each number
// of the latest reading, whether it succeeded, whether the count rate has risen over its
// baseline, the meter's health, and counters of attempts and failures.
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/analysis/meter_health.h"
#include "monitor/analysis/rise_detector.h"
#include "monitor/reading.h"

namespace kestrion {

struct MonitorState {
    std::optional<Reading> lastGood;  // the latest successful reading
    bool up = false;                  // the latest attempt succeeded
    std::uint64_t attempts = 0;
    std::uint64_t failures = 0;
    RiseState rises;
    HealthState health;
};

std::string metricsText(const MonitorState& state);

}  // namespace kestrion
