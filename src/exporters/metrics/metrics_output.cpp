#include "exporters/metrics/metrics_output.h"

namespace kestrion {

MetricsOutput::MetricsOutput(const std::string& host, int port, Tell tell)
    : server_(host, port, [tell = std::move(tell)] { tell({}); }) {
    server_.publish(metricsText(state_));
}

void MetricsOutput::taken(const Reading& reading) {
    ++state_.attempts;
    state_.lastGood = reading;
    state_.up = true;
    server_.publish(metricsText(state_));
}

void MetricsOutput::judged(const RiseState& state) {
    state_.rises = state;
    server_.publish(metricsText(state_));
}

void MetricsOutput::checked(const HealthState& state) {
    state_.health = state;
    server_.publish(metricsText(state_));
}

void MetricsOutput::missed(const std::string&) {
    ++state_.attempts;
    ++state_.failures;
    state_.up = false;
    server_.publish(metricsText(state_));
}

}  // namespace kestrion
