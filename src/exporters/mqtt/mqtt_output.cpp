#include "exporters/mqtt/mqtt_output.h"

#include "exporters/reading_json.h"

namespace kestrion {

MqttOutput::MqttOutput(MqttSettings settings, Tell tell) : publisher_(std::move(settings), std::move(tell)) {}

void MqttOutput::taken(const Reading& reading) {
    auto state = readingJson(reading);
    state["up"] = true;
    publisher_.publishState(state.dump());
}

void MqttOutput::judged(const RiseState& state) {
    if (!state.baselinePerMinute || toldRising_ == state.rising) return;
    toldRising_ = state.rising;
    publisher_.publishRise(state.rising);
}

}  // namespace kestrion
