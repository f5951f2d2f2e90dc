#pragma once
// Every reading to an MQTT broker as a state; whether the count rate has risen over its
// baseline and whether the meter has a problem (with its cause) as ON or OFF; with Home
// Assistant discovery.
#include <optional>

#include "exporters/mqtt/mqtt_publisher.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class MqttOutput final : public MonitorOutput {
public:
    MqttOutput(MqttSettings settings, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure&) override {}  // no state at all, so no sensor drops to zero
    void riseJudged(const RiseState& state) override;
    void healthChecked(const HealthState& state) override;

private:
    MqttPublisher publisher_;
    std::optional<bool> toldRising_;  // none until the baseline is learned
    std::optional<MeterProblem> toldProblem_;
};

}  // namespace kestrion
