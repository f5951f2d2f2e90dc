// monitor: one reading every interval on a fixed schedule, recorded as CSV or JSON lines
// and served to Prometheus; outages of the meter are told and outlived.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli/config_file.h"
#include "cli/existing_file.h"
#include "cli/exit_codes.h"
#include "cli/monitor_console.h"
#include "cli/rise_options.h"
#include "cli/station_teller.h"
#include "cli/terminal.h"
#include "cli/verbs.h"
#include "monitor/station/monitor_station.h"
#include "cli/meter_link.h"
#include "cli/monitor_options/catalogue_options.h"
#include "serial/platform_serial_channel.h"

namespace kestrion::cli {
namespace {

using Clock = MonitorStation::Clock;

struct MonitorRun {
    Target target;
    int interval = 10;  // seconds
    int count = 0;      // slots to run; 0 for no end
    int silentAfter = 30;  // minutes without a new pulse before the tube is told silent
    int setClockEvery = 0;  // hours; 0: never write the meter's clock
    RiseSettings rises;

    StationRun station() const { return {target.deviceName(), interval, count != 0, {}}; }
};

// An output's lines go to standard error, each whole even when outputs tell from their own
// threads. States are for the window.
void tellOnStandardError(const OutputNews& news) {
    if (const std::string line = describeNews(news); !line.empty()) tellLine(line);
}

volatile std::sig_atomic_t stopRequested = 0;
// The first signal ends the run in order, the outputs sending what they hold (systemctl stop
// and a restart must lose nothing); a second one at once, whatever it waits for.
extern "C" void requestStop(int signal) {
    if (stopRequested) std::_Exit(128 + signal);
    stopRequested = 1;
}
volatile std::sig_atomic_t reopenRequested = 0;
extern "C" void requestReopen(int) { reopenRequested = 1; }

// Standard output, unless a recording goes there too (--csv /dev/stdout): the summary must
// not land among the rows.
std::ostream& summaryStream([[maybe_unused]] const CatalogueOptions& options) {
#ifndef _WIN32
    struct stat out {};
    if (::fstat(STDOUT_FILENO, &out) != 0) return std::cout;
    for (const auto& path : options.files()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino) return std::cerr;
    }
#endif
    return std::cout;
}

// What a run does, for a log that would otherwise stay empty until something fails.
std::string startLine(const MonitorRun& o, const OptionValues& values) {
    std::string where;
    for (const auto& output : outputCatalogue()) {
        if (isChosen(output, values)) where += (where.empty() ? "" : ", ") + output.destination(values, o.station());
    }
    std::string line = "monitoring ";
    line.append(o.target.deviceName()).append(" every ").append(std::to_string(o.interval)).append(" s");
    if (o.count) line.append(" for ").append(std::to_string(o.count)).append(" readings");
    return line.append("; ").append(where.empty() ? "nothing recorded or served" : where);
}

int run(const MonitorRun& o, const CatalogueOptions& options) {
    const std::string device = o.target.deviceName();
    MonitorOutputs outputs;
    auto owned = std::make_unique<StationTeller>(device, tellLine, Clock::now());
    StationTeller& teller = *owned;
    const SessionFigures& figures = teller.figures();
    outputs.push_back(std::move(owned));
    // Each output's state for the station's page, as it tells it.
    auto states = std::make_shared<OutputStates>();
    StationRun run = o.station();
    run.states = states;
    if (const std::string& csv = optionValue(options.values(), "csv"); !csv.empty()) {
        run.recording = {[csv](std::int64_t) { return std::vector<std::string>{csv}; }, csv};
    }
    const auto tellFor = [states](const std::string& name) { return gatheringTell(states, name, tellOnStandardError); };
    for (auto& opened : openChosen(options.values(), run, tellFor)) {
        if (!opened.output) {
            std::cerr << "kestrion-cli: " << describeStartFailure(opened.failure) << '\n';
            return kFailed;
        }
        outputs.push_back(std::move(opened.output));
    }
#ifdef SIGPIPE
    // OpenSSL (HTTPS, mqtts) writes to its socket without MSG_NOSIGNAL: a server that hangs
    // up, or a request cut short, would otherwise end the monitor with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
#ifdef SIGHUP
    std::signal(SIGHUP, requestReopen);  // after a log rotation
#endif

    std::ostream& summary = summaryStream(options);
    const bool live = &summary == &std::cout && isTerminal(stdout);
    // Off a terminal (a service's journal), a start line and a line an hour say it is well.
    if (!live) tellLine(startLine(o, options.values()));
    const auto channel = makeSerialChannel(kDeviceBaud);
    MonitorStation station(*channel, device, std::chrono::seconds(o.interval), std::move(outputs));
    station.tuneRises(o.rises);
    station.watchHealth({std::chrono::minutes(o.silentAfter)});
    if (o.setClockEvery) station.setClockEvery(std::chrono::hours(o.setClockEvery));
    // Restarted on its own recording, the station knows the baseline of its rises at once.
    const std::string& csv = optionValue(options.values(), "csv");
    if (const std::size_t learned = station.learnFromFile(csv); learned && !live) {
        tellLine("the rise detector learned from " + std::to_string(learned) + " readings of the last day in " + csv);
    }
    for (int slot = 0; !stopRequested && (o.count == 0 || slot < o.count);) {
        if (reopenRequested) {
            reopenRequested = 0;
            station.reopen();
        }
        slot += station.attempt(o.count == 0 ? 0 : o.count - slot);
        if (live) showLiveLine(summary, figures.summary());
        if (!live) teller.tellHourIfDue(Clock::now());
        const bool last = o.count != 0 && slot >= o.count;
        while (!last && !stopRequested && Clock::now() < station.next()) {
            std::this_thread::sleep_for(std::min<Clock::duration>(station.next() - Clock::now(), std::chrono::milliseconds(100)));
        }
    }
    // A signal during the end cuts it; one that ended the run gives the outputs their time.
    const std::sig_atomic_t signalsBefore = stopRequested;
    station.finish(false, [signalsBefore] { return stopRequested != signalsBefore; });
    if (live) showLiveLine(summary, {});
    summary << figures.summary() << '\n';
    // A run that never got a reading failed, whatever it wrote.
    return figures.takenCount() == 0 && figures.missedCount() > 0 ? kFailed : 0;
}

}  // namespace

void addMonitorVerb(CLI::App& app) {
    auto o = std::make_shared<MonitorRun>();
    auto config = std::make_shared<std::string>();
    auto options = std::make_shared<CatalogueOptions>();
    auto* verb = app.add_subcommand("monitor", "Take a reading every interval; record it, serve it to Prometheus");
    // The port may come from the config file, so the command line may leave it out.
    addTargetOptions(verb, o->target)->require_option(0, 1);
    auto* configOption = verb->add_option("--config", *config,
                                          "Read the options from FILE, one 'key = value' a line (e.g. 'interval = 10'); "
                                          "those given here win")
                             ->check(existingFile());
    verb->add_option("--interval", o->interval, "Seconds between readings (default 10)")->check(CLI::Range(1, 86400));
    verb->add_option("--count", o->count, "Stop after N readings' time (default: until SIGINT or SIGTERM)")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    addRiseOptions(*verb, o->rises);
    verb->add_option("--silent-after", o->silentAfter,
                     "Tell a problem when the meter answers but counts no new pulse for MINUTES (default 30)")
        ->check(CLI::Range(1, 7 * 24 * 60));
    verb->add_option("--set-clock-every", o->setClockEvery,
                     "Set the meter's clock to the PC's, at most once in HOURS, when it is more than 2 s off "
                     "(default: never)")
        ->check(CLI::Range(1, MonitorStation::kSetClockEveryMostHours));
    // Once the verb is given, not before: the catalogue loads the network outputs, whose
    // libraries no other verb needs.
    verb->preparse_callback([options, verb](std::size_t) { options->addTo(*verb); });
    if (*kOutputsLeftOut) verb->footer(kOutputsLeftOut);
    verb->callback([o, config, options, verb, configOption] {
        std::string wrong = config->empty() ? std::string() : applyConfigFile(*verb, *config, configOption);
        if (wrong.empty()) wrong = options->problem(o->station());
        if (!wrong.empty()) {
            std::cerr << "kestrion-cli: monitor: " << wrong << '\n';
            finish(kUsageError);
        }
        if (o->target.port == 0 && o->target.device.empty()) {
            std::cerr << "kestrion-cli: monitor: give --port or --device, or 'device = ...' in the config file\n";
            finish(kUsageError);
        }
        finish(run(*o, *options));
    });
}

}  // namespace kestrion::cli
