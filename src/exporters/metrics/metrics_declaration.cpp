// --listen: GET /metrics for Prometheus, with the latest reading and the counts of attempts,
// and the station's own page.
#include "exporters/metrics/metrics_output.h"
#include "exporters/network_address.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

OutputDeclaration metricsDeclaration() {
    return {
        .name = "/metrics",
        .options = {{.id = "listen", .kind = OptionKind::Text,
                     .help = "Serve GET /metrics for Prometheus, and the station's page at /, on HOST:PORT, e.g. 127.0.0.1:9632", .settingsKey = "listen",
                     .label = {"Адрес (HOST:PORT):"_cp1251, "Address (HOST:PORT):"_cp1251}, .suggested = "127.0.0.1:9632",
                     .example = "127.0.0.1:9632"}},
        .check = [](const OptionValues& v, const StationRun&) {
            if (parseHostPort(optionValue(v, "listen"))) return OptionProblem{};
            return OptionProblem{OptionProblem::Wrong, "listen", OptionRule::HostPort};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            const auto where = parseHostPort(optionValue(v, "listen"));
            auto output = std::make_unique<MetricsOutput>(where->host, where->port, run, std::move(tell));
            if (!output->listening()) {
                return OpenedOutput{"/metrics", nullptr, {.kind = StartFailure::CannotListen, .where = optionValue(v, "listen")}};
            }
            return OpenedOutput{"/metrics", std::move(output), {}};
        },
        .destination = [](const OptionValues& v, const StationRun&) { return "/metrics and the page on " + optionValue(v, "listen"); },
        .tab = "recording",
        .tabTitle = {"/metrics"_cp1251, "/metrics"_cp1251},
        .group = {"/metrics для Prometheus и страница станции"_cp1251, "/metrics for Prometheus and the station's page"_cp1251},
    };
}

}  // namespace kestrion
