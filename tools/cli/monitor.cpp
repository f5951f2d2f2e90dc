// monitor: one reading every interval on a fixed schedule, recorded as CSV or JSON lines
// and served to Prometheus; outages of the meter are told and outlived.
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "exporters/metrics_server.h"
#include "reading_json.h"
#include "monitor/csv_format.h"
#include "monitor/fast_reading.h"
#include "monitor/line_file.h"
#include "monitor/metrics_text.h"
#include "monitor/session_figures.h"
#include "protocol/refresh_failure.h"
#include "serial/platform_serial_channel.h"

namespace kestrion::cli {
namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void requestStop(int) { stopRequested = 1; }

struct Options {
    Target target;
    int interval = 10;
    int count = 0;
    std::string csv, jsonl, listen;
};

// One output file, told about on standard error when it starts or stops taking rows.
struct Recording {
    std::string path;
    std::unique_ptr<LineFile> file;
    bool failing = false;

    void append(const std::string& line) {
        if (!file) return;
        const bool ok = file->append(line);
        if (ok == !failing) return;
        failing = !ok;
        if (ok) std::cerr << "kestrion-cli: recording again to " << path << '\n';
        else std::cerr << "kestrion-cli: cannot record: " << file->error() << '\n';
    }
};

std::optional<std::pair<std::string, int>> hostAndPort(const std::string& listen) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    try {
        const int port = std::stoi(listen.substr(colon + 1));
        if (port < 1 || port > 65535 || std::to_string(port) != listen.substr(colon + 1)) return std::nullopt;
        return std::pair{listen.substr(0, colon), port};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int run(const Options& o) {
    Recording csv, jsonl;
    for (auto [path, header, out] : {std::tuple{&o.csv, csvHeader(), &csv}, std::tuple{&o.jsonl, std::string(), &jsonl}}) {
        if (path->empty()) continue;
        out->path = *path;
        out->file = std::make_unique<LineFile>(*path, header);
        if (!out->file->isOpen()) {
            std::cerr << "kestrion-cli: " << out->file->error() << '\n';
            return kFailed;
        }
    }
    std::unique_ptr<MetricsServer> server;
    if (!o.listen.empty()) {
        const auto where = hostAndPort(o.listen);
        server = std::make_unique<MetricsServer>(where->first, where->second);
        if (!server->error().empty()) {
            std::cerr << "kestrion-cli: " << server->error() << '\n';
            return kFailed;
        }
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    const bool live = ::isatty(::fileno(stdout));
    const auto channel = makeSerialChannel(kDeviceBaud);
    const std::string device = o.target.deviceName();
    SessionFigures figures;
    MonitorState state;
    if (server) server->publish(metricsText(state));
    const auto interval = std::chrono::seconds(o.interval);
    auto next = Clock::now();
    for (int attempt = 0; !stopRequested && (o.count == 0 || attempt < o.count); ++attempt) {
        const auto result = readStatusFast(*channel, device);
        const auto now = std::chrono::system_clock::now();
        ++state.attempts;
        if (isCompleteStatusReply(result.reply)) {
            const Reading reading = readingFrom(result.reply, now, localUtcOffsetMinutes(now));
            if (figures.taken(reading) == SessionFigures::Change::OutageEnded) {
                std::cerr << "kestrion-cli: " << device << ": readings are back after " << figures.missedInOutage()
                          << " missed\n";
            }
            csv.append(csvRow(reading));
            nlohmann::ordered_json line{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
            line.update(readingValuesJson(reading));
            jsonl.append(line.dump());
            state.lastGood = reading;
            state.up = true;
        } else {
            ++state.failures;
            state.up = false;
            if (figures.missed() == SessionFigures::Change::OutageBegan) {
                std::cerr << "kestrion-cli: " << device << ": no reading: " << refreshFailureCause(result, device)
                          << "; going on, readings resume by themselves\n";
            }
        }
        if (server) server->publish(metricsText(state));
        if (live) std::cout << "\r\033[K" << figures.summary() << std::flush;

        // A fixed schedule: a slow reading shifts none after it; slots it overran are skipped.
        next += interval;
        while (next <= Clock::now()) next += interval;
        const bool last = o.count != 0 && attempt + 1 >= o.count;
        while (!last && !stopRequested && Clock::now() < next) {
            std::this_thread::sleep_for(std::min<Clock::duration>(next - Clock::now(), std::chrono::milliseconds(100)));
        }
    }
    std::cout << (live ? "\r\033[K" : "") << figures.summary() << '\n';
    return 0;
}

}  // namespace

void addMonitorVerb(CLI::App& app) {
    auto o = std::make_shared<Options>();
    auto* verb = app.add_subcommand("monitor", "Take a reading every interval; record it, serve it to Prometheus");
    addTargetOptions(verb, o->target);
    verb->add_option("--interval", o->interval, "Seconds between readings (default 10)")->check(CLI::Range(1, 86400));
    verb->add_option("--count", o->count, "Stop after N attempts (default: until SIGINT or SIGTERM)")
        ->check(CLI::PositiveNumber);
    verb->add_option("--csv", o->csv, "Append one row per reading to FILE (a header when it is new)");
    verb->add_option("--jsonl", o->jsonl, "Append one JSON object per reading to FILE");
    verb->add_option("--listen", o->listen, "Serve GET /metrics for Prometheus on HOST:PORT, e.g. 127.0.0.1:9632")
        ->check([](const std::string& s) { return hostAndPort(s) ? std::string() : "--listen takes HOST:PORT"; });
    verb->callback([o] { finish(run(*o)); });
}

}  // namespace kestrion::cli
