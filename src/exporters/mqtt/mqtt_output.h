#pragma once
// Every reading to an MQTT broker as a state, with Home Assistant discovery.
#include "exporters/mqtt/mqtt_publisher.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class MqttOutput final : public MonitorOutput {
public:
    MqttOutput(MqttSettings settings, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const std::string&) override {}  // no state at all, so no sensor drops to zero

private:
    MqttPublisher publisher_;
};

}  // namespace kestrion
