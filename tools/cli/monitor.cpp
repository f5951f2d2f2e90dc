// monitor: one reading every interval on a fixed schedule, recorded as CSV or JSON lines
// and served to Prometheus; outages of the meter are told and outlived.
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
#include "exporters/mqtt_publisher.h"
#include "reading_json.h"
#include "monitor/csv_format.h"
#include "monitor/fast_reading.h"
#include "monitor/line_file.h"
#include "monitor/metrics_text.h"
#include "monitor/session_figures.h"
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
    std::string mqtt, mqttCa, mqttTopic, mqttUser, mqttPasswordFile;
    bool noDiscovery = false;
};

// The broker's password: from a file or the environment, so that it shows in no process list.
std::optional<std::string> mqttPassword(const Options& o) {
    if (!o.mqttPasswordFile.empty()) {
        std::ifstream in(o.mqttPasswordFile);
        std::string password;
        if (!in || !std::getline(in, password)) return std::nullopt;
        return password;
    }
    const char* fromEnvironment = std::getenv("KESTRION_MQTT_PASSWORD");
    return fromEnvironment ? fromEnvironment : "";
}

std::unique_ptr<MqttPublisher> startMqtt(const Options& o) {
    MqttSettings s;
    s.url = *parseMqttUrl(o.mqtt);
    s.caFile = o.mqttCa;
    s.user = o.mqttUser;
    const auto password = mqttPassword(o);
    if (!password) {
        std::cerr << "kestrion-cli: cannot read the password from " << o.mqttPasswordFile << '\n';
        return nullptr;
    }
    s.password = *password;
    const std::string device = o.target.deviceName();
    s.deviceName = topicSafe(device.substr(device.find_last_of("/\\") + 1));
    s.prefix = o.mqttTopic.empty() ? "kestrion/" + s.deviceName : o.mqttTopic;
    s.discovery = !o.noDiscovery;
    return std::make_unique<MqttPublisher>(s, [](const std::string& line) { std::cerr << "kestrion-cli: " << line << '\n'; });
}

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
    std::unique_ptr<MqttPublisher> mqtt;
    if (!o.mqtt.empty() && !(mqtt = startMqtt(o))) return kFailed;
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
        const auto outcome = takeReading(*channel, device);
        ++state.attempts;
        if (outcome.reading) {
            const Reading& reading = *outcome.reading;
            if (figures.taken(reading) == SessionFigures::Change::OutageEnded) {
                std::cerr << "kestrion-cli: " << device << ": readings are back after " << figures.missedInOutage()
                          << " missed\n";
            }
            csv.append(csvRow(reading));
            nlohmann::ordered_json line{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
            line.update(readingValuesJson(reading));
            jsonl.append(line.dump());
            if (mqtt) {
                line["up"] = true;  // a missed reading publishes no state at all
                mqtt->publishState(line.dump());
            }
            state.lastGood = reading;
            state.up = true;
        } else {
            ++state.failures;
            state.up = false;
            if (figures.missed() == SessionFigures::Change::OutageBegan) {
                std::cerr << "kestrion-cli: " << device << ": no reading: " << outcome.cause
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
    verb->add_option("--mqtt", o->mqtt, "Publish every reading to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]")
        ->check([](const std::string& s) { return parseMqttUrl(s) ? std::string() : "--mqtt takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"; });
    verb->add_option("--mqtt-ca", o->mqttCa, "For mqtts: trust this CA file instead of the system's certificates")
        ->check(CLI::ExistingFile);
    verb->add_option("--mqtt-topic", o->mqttTopic, "Topic prefix (default kestrion/DEVICE)");
    verb->add_option("--mqtt-user", o->mqttUser, "User name at the broker");
    verb->add_option("--mqtt-password-file", o->mqttPasswordFile,
                     "File whose first line is the broker's password (or set KESTRION_MQTT_PASSWORD)")
        ->check(CLI::ExistingFile);
    // A password on the command line shows in every process list: refused, with the way to do it.
    verb->add_option("--mqtt-password", "Not taken: use --mqtt-password-file or KESTRION_MQTT_PASSWORD")
        ->check([](const std::string&) {
            return std::string("a password on the command line is visible to every user; "
                               "use --mqtt-password-file FILE or the variable KESTRION_MQTT_PASSWORD");
        });
    verb->add_flag("--no-discovery", o->noDiscovery, "Publish no Home Assistant discovery configs");
    verb->callback([o] { finish(run(*o)); });
}

}  // namespace kestrion::cli
