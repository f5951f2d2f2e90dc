/*
 * Keeps count of the monitor's attempts and failures along with the last good reading, and
 * publishes a newly made text after each attempt. openMetricsServer adds the output only when its
 * server reports no error. listenProblem must have accepted the address first, as the opening uses
 * the split result untested.
 */
#include "monitor_outputs/metrics_output.h"

#include <iostream>
#include <optional>
#include <utility>

#include "exporters/metrics_server.h"
#include "monitor/metrics_text.h"

namespace kestrion::cli {
namespace {

class MetricsOutput final : public MonitorOutput {
public:
    // Publishes at once, so there is a text before the first attempt.
    MetricsOutput(const std::string& host, int port) : server_(host, port) { server_.publish(metricsText(state_)); }
    const std::string& error() const { return server_.error(); }

    void taken(const Reading& reading) override {
        ++state_.attempts;
        state_.lastGood = reading;
        state_.up = true;
        server_.publish(metricsText(state_));
    }
    void missed(const std::string&) override {
        ++state_.attempts;
        ++state_.failures;
        // lastGood stays as it was; only up tells that the meter is not answering now.
        state_.up = false;
        server_.publish(metricsText(state_));
    }

private:
    MetricsServer server_;
    MonitorState state_;
};

// "HOST:PORT" or "[IPv6]:PORT" split, the brackets dropped; none when it is not one.
std::optional<std::pair<std::string, int>> hostAndPort(const std::string& listen) {
    // The last colon parts the port, so "[::1]:9000" gives "[::1]" and then the host "::1".
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string host = listen.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return std::nullopt;  // an IPv6 address wants its brackets
    }
    try {
        const int port = std::stoi(listen.substr(colon + 1));
        // stoi accepts more than a plain number; comparing with the number written back refuses
        // "080", "+80" and "80x". Text without digits or too large a number throws, and is refused
        // below.
        if (port < 1 || port > 65535 || std::to_string(port) != listen.substr(colon + 1)) return std::nullopt;
        return std::pair{host, port};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string listenProblem(const std::string& listen) {
    return hostAndPort(listen) ? std::string() : "--listen takes HOST:PORT or [IPv6]:PORT";
}

bool openMetricsServer(const MonitorOptions& o, MonitorOutputs& outputs) {
    if (o.listen.empty()) return true;
    const auto where = hostAndPort(o.listen);
    auto output = std::make_unique<MetricsOutput>(where->first, where->second);
    if (!output->error().empty()) {
        std::cerr << "kestrion-cli: " << output->error() << '\n';
        return false;
    }
    outputs.push_back(std::move(output));
    return true;
}

}  // namespace kestrion::cli
