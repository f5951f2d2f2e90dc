// monitor: one reading every interval on a fixed schedule, recorded as CSV or JSON lines
// and served to Prometheus; outages of the meter are told and outlived.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <thread>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli/config_file.h"
#include "cli/exit_codes.h"
#include "cli/verbs.h"
#include "monitor/fast_reading.h"
#include "monitor/monitor_schedule.h"
#include "monitor/session_figures.h"
#include "monitor_outputs/influx_output.h"
#include "monitor_outputs/map_upload_output.h"
#include "monitor_outputs/metrics_output.h"
#include "monitor_outputs/mqtt_output.h"
#include "monitor_outputs/notify_output.h"
#include "monitor_outputs/record_files.h"
#include "serial/platform_serial_channel.h"

namespace kestrion::cli {
namespace {

using Clock = MonitorSchedule::Clock;

volatile std::sig_atomic_t stopRequested = 0;
// The first signal ends the run in order; a second one at once, whatever it waits for.
extern "C" void requestStop(int signal) {
    if (stopRequested) std::_Exit(128 + signal);
    stopRequested = 1;
}
volatile std::sig_atomic_t reopenRequested = 0;
extern "C" void requestReopen(int) { reopenRequested = 1; }

// Standard output, unless a recording goes there too (--csv /dev/stdout): the summary must
// not land among the rows.
std::ostream& summaryStream([[maybe_unused]] const MonitorOptions& o) {
#ifndef _WIN32
    struct stat out {};
    if (::fstat(STDOUT_FILENO, &out) != 0) return std::cout;
    for (const std::string* path : {&o.csv, &o.jsonl}) {
        struct stat st {};
        if (!path->empty() && ::stat(path->c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino) {
            return std::cerr;
        }
    }
#endif
    return std::cout;
}

// Every output the monitor has; a new one is a file of its own and a line here.
constexpr OutputOpener kOutputs[] = {openRecordFiles, openMetricsServer, openMqttPublisher, openInfluxWriter,
                                     openMapUploads, openNotifier};

// A secret is read from `secret`-file or from `variable`. On the command line it would show in
// every process list, so `secret` itself is refused, with the way to do it.
void addSecretOptions(CLI::App* verb, const std::string& secret, std::string& file, const std::string& whose,
                      const std::string& variable) {
    verb->add_option(secret + "-file", file, "File whose first line is " + whose + " (or set " + variable + ")")
        ->check(CLI::ExistingFile);
    const std::string instead = secret + "-file FILE or the variable " + variable;
    const auto refuse = [instead](const std::string&) {
        return "a secret on the command line is visible to every user; use " + instead;
    };
    verb->add_option(secret)->description("Not taken: use " + instead)->check(CLI::Validator(refuse, "", kRefusedSecret));
}

int run(const MonitorOptions& o) {
    MonitorOutputs outputs;
    for (const auto open : kOutputs) {
        if (!open(o, outputs)) return kFailed;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
#ifdef SIGHUP
    std::signal(SIGHUP, requestReopen);  // after a log rotation
#endif

    std::ostream& summary = summaryStream(o);
    const bool live = &summary == &std::cout && ::isatty(::fileno(stdout));
    const auto channel = makeSerialChannel(kDeviceBaud);
    const std::string device = o.target.deviceName();
    SessionFigures figures;
    const auto missed = [&](const std::string& cause) {
        if (figures.missed() == SessionFigures::Change::OutageBegan) {
            std::cerr << "kestrion-cli: " << device << ": no reading: " << cause
                      << "; going on, readings resume by themselves\n";
        }
        for (const auto& output : outputs) output->missed(cause);
    };
    const auto slotsLeft = [&o](int slot) { return o.count == 0 || slot < o.count; };
    MonitorSchedule schedule(Clock::now(), std::chrono::seconds(o.interval));
    for (int slot = 0; !stopRequested && slotsLeft(slot); ++slot) {
        if (reopenRequested) {
            reopenRequested = 0;
            for (const auto& output : outputs) output->reopen();
        }
        const auto outcome = takeReading(*channel, device);
        if (outcome.reading) {
            if (figures.taken(*outcome.reading) == SessionFigures::Change::OutageEnded) {
                std::cerr << "kestrion-cli: " << device << ": readings are back after " << figures.missedInOutage()
                          << " missed\n";
            }
            for (const auto& output : outputs) output->taken(*outcome.reading);
        } else {
            missed(outcome.cause);
        }

        for (int overran = schedule.attemptEnded(Clock::now()); overran > 0 && slotsLeft(slot + 1); --overran) {
            ++slot;
            missed(MonitorSchedule::kOverranCause);
        }
        if (live) summary << "\r\033[K" << figures.summary() << std::flush;
        const bool last = !slotsLeft(slot + 1);
        while (!last && !stopRequested && Clock::now() < schedule.next()) {
            std::this_thread::sleep_for(std::min<Clock::duration>(schedule.next() - Clock::now(), std::chrono::milliseconds(100)));
        }
    }
    for (const auto& output : outputs) output->finish(stopRequested != 0);
    summary << (live ? "\r\033[K" : "") << figures.summary() << '\n';
    // A run that never got a reading failed, whatever it wrote.
    return figures.takenCount() == 0 && figures.missedCount() > 0 ? kFailed : 0;
}

}  // namespace

void addMonitorVerb(CLI::App& app) {
    auto o = std::make_shared<MonitorOptions>();
    auto* verb = app.add_subcommand("monitor", "Take a reading every interval; record it, serve it to Prometheus");
    // The port may come from the config file, so the command line may leave it out.
    addTargetOptions(verb, o->target)->require_option(0, 1);
    auto* config = verb->add_option("--config", o->config,
                                    "Read the options from FILE, one 'key = value' a line (e.g. 'interval = 10'); "
                                    "those given here win")
                       ->check(CLI::ExistingFile);
    verb->add_option("--interval", o->interval, "Seconds between readings (default 10)")->check(CLI::Range(1, 86400));
    verb->add_option("--count", o->count, "Stop after N readings' time (default: until SIGINT or SIGTERM)")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    verb->add_option("--csv", o->csv, "Append one row per reading to FILE (a header when it is new)");
    verb->add_option("--jsonl", o->jsonl, "Append one JSON object per reading to FILE");
    verb->add_option("--listen", o->listen, "Serve GET /metrics for Prometheus on HOST:PORT, e.g. 127.0.0.1:9632")
        ->check(listenProblem);
    verb->add_option("--mqtt", o->mqtt, "Publish every reading to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]")
        ->check(mqttUrlProblem);
    verb->add_option("--mqtt-ca", o->mqttCa, "For mqtts: trust this CA file instead of the system's certificates")
        ->check(CLI::ExistingFile);
    verb->add_option("--mqtt-topic", o->mqttTopic, "Topic prefix (default kestrion/DEVICE)")->check(mqttTopicProblem);
    verb->add_option("--mqtt-node-id", o->mqttNodeId,
                     "Home Assistant's id of this meter (default: made from the topic prefix)");
    verb->add_option("--mqtt-user", o->mqttUser, "User name at the broker");
    addSecretOptions(verb, "--mqtt-password", o->mqttPasswordFile, "the broker's password", "KESTRION_MQTT_PASSWORD");
    verb->add_flag("--no-discovery", o->noDiscovery, "Publish no Home Assistant discovery configs");
    verb->add_option("--influx", o->influx, "Write every reading to InfluxDB: http://HOST:8086/write?db=NAME (1.x) or "
                                            "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET")
        ->check(influxUrlOptionProblem);
    verb->add_option("--influx-tag", o->influxTag, "The meter's name in the points' device tag (default: the port's, "
                                                   "e.g. ttyUSB0)")
        ->check(influxTagOptionProblem);
    addSecretOptions(verb, "--influx-token", o->influxTokenFile, "the InfluxDB token", "KESTRION_INFLUX_TOKEN");
    verb->add_option("--upload", o->upload, "Upload each period's means to a public map: radmon, gmcmap or safecast "
                                            "(repeatable)")
        ->check(uploadServiceProblem);
    verb->add_option("--upload-every", o->uploadEvery, "Seconds of one upload period (default 60, at least 30)")
        ->check(CLI::Range(1, 86400));
    verb->add_option("--upload-url", o->uploadUrl, "SERVICE=URL: upload to this server instead (a mirror, a test)")
        ->check(uploadUrlProblem);
    verb->add_option("--radmon-user", o->radmonUser, "User name at radmon.org");
    addSecretOptions(verb, "--radmon-password", o->radmonPasswordFile, "the radmon.org password",
                     "KESTRION_RADMON_PASSWORD");
    verb->add_option("--gmcmap-account", o->gmcmapAccount, "Account ID at gmcmap.com");
    verb->add_option("--gmcmap-counter", o->gmcmapCounter, "Geiger Counter ID at gmcmap.com");
    addSecretOptions(verb, "--safecast-key", o->safecastKeyFile, "the Safecast API key", "KESTRION_SAFECAST_KEY");
    verb->add_option("--safecast-device-id", o->safecastDeviceId, "Safecast's id of this device");
    verb->add_option("--latitude", o->latitude, "Where the meter is, for Safecast (degrees, -90 to 90)")
        ->check(CLI::Range(-90.0, 90.0));
    verb->add_option("--longitude", o->longitude, "Where the meter is, for Safecast (degrees, -180 to 180)")
        ->check(CLI::Range(-180.0, 180.0));
    auto* notify = verb->add_option("--notify", o->notify, "POST alerts to this URL (an ntfy topic or a webhook)")
                       ->check(notifyUrlProblem);
    verb->add_option("--notify-file", o->notifyFile,
                     "File whose first line is that URL (or set KESTRION_NOTIFY_URL): a private topic stays out "
                     "of the process list")
        ->check(CLI::ExistingFile)
        ->excludes(notify);
    verb->add_option("--notify-above", o->notifyAbove, "Alert when the dose rate reaches this many µR/h")
        ->check(CLI::PositiveNumber);
    verb->add_option("--notify-away", o->notifyAway, "Alert when the meter has not answered for this many minutes "
                                                     "(default 10)")
        ->check(CLI::PositiveNumber);
    verb->callback([o, verb, config] {
        std::string wrong = o->config.empty() ? std::string() : applyConfigFile(*verb, o->config, config);
        if (wrong.empty()) wrong = uploadOptionsProblem(*o);
        if (!wrong.empty()) {
            std::cerr << "kestrion-cli: monitor: " << wrong << '\n';
            finish(kUsageError);
        }
        if (o->target.port == 0 && o->target.device.empty()) {
            std::cerr << "kestrion-cli: monitor: give --port or --device, or 'device = ...' in the config file\n";
            finish(kUsageError);
        }
        finish(run(*o));
    });
}

}  // namespace kestrion::cli
