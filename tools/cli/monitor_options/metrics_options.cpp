// --listen: GET /metrics for Prometheus, with the latest reading and the counts of attempts.
#include <iostream>

#include "exporters/metrics_output.h"
#include "exporters/network_address.h"
#include "cli/monitor_options/output_kinds.h"

namespace kestrion::cli {
namespace {

// Turns --listen into one MetricsOutput. CLI11 fills listen_ while parsing and open() acts on it
// afterwards; an empty listen_ means that no server was asked for.
class MetricsServerKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--listen", listen_, "Serve GET /metrics for Prometheus on HOST:PORT, e.g. 127.0.0.1:9632")
            ->check([](const std::string& listen) {
                return parseHostPort(listen) ? std::string() : "--listen takes HOST:PORT or [IPv6]:PORT";
            });
    }
    bool open(const MonitorRun&, MonitorOutputs& outputs) override {
        if (listen_.empty()) return true;
        // The check in addOptions has already refused whatever parseHostPort cannot read, so the
        // result is dereferenced below without a test. Loosening that check would break this.
        const auto where = parseHostPort(listen_);
        auto output = std::make_unique<MetricsOutput>(where->host, where->port, tellOnStandardError);
        // An output that reports an error is dropped here and does not join the others; the false
        // result passes the failure on.
        if (!output->error().empty()) {
            std::cerr << "kestrion-cli: " << output->error() << '\n';
            return false;
        }
        outputs.push_back(std::move(output));
        return true;
    }

    std::vector<std::string> destinations() const override {
        return listen_.empty() ? std::vector<std::string>() : std::vector<std::string>{"/metrics on " + listen_};
    }

private:
    std::string listen_;
};

}  // namespace

std::unique_ptr<OutputKind> metricsServerKind() { return std::make_unique<MetricsServerKind>(); }

}  // namespace kestrion::cli
