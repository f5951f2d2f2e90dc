#include "exporters/mqtt/mqtt_output.h"

#include <nlohmann/json.hpp>

#include "exporters/reading_json.h"

namespace kestrion {
namespace {

std::string onOrOff(bool on) { return on ? std::string("ON") : std::string("OFF"); }

}  // namespace

MqttOutput::MqttOutput(MqttSettings settings, Tell tell) : publisher_(std::move(settings), std::move(tell)) {}

void MqttOutput::taken(const Reading& reading) {
    auto state = readingJson(reading);
    state["up"] = true;
    publisher_.publishState(state.dump());
}

void MqttOutput::riseJudged(const RiseState& state) {
    if (!state.baselinePerMinute || toldRising_ == state.rising) return;
    toldRising_ = state.rising;
    publisher_.publishRetained("rise", onOrOff(state.rising));
}

void MqttOutput::healthChecked(const HealthState& state) {
    if (toldProblem_ == state.problem) return;
    toldProblem_ = state.problem;
    // The cause first, so Home Assistant has it when the problem turns on.
    publisher_.publishRetained("problem/attributes", nlohmann::json{{"cause", problemName(state.problem)}}.dump());
    publisher_.publishRetained("problem", onOrOff(state.problem != MeterProblem::None));
}

}  // namespace kestrion
