// measure: a sample judged against the background, from two spans of a recording or counted
// live, one after the other: the net count rate with its uncertainty, the decision threshold
// and the detection limit, and a plain verdict; with --detect, how long to count to see a
// given rise.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/existing_file.h"
#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/recording_input.h"
#include "cli/terminal.h"
#include "cli/verbs.h"
#include "monitor/analysis/dose_statistics.h"
#include "monitor/analysis/sample_measurement.h"
#include "monitor/number_format.h"
#include "monitor/station/fast_reading.h"
#include "serial/platform_serial_channel.h"

namespace kestrion::cli {
namespace {

struct MeasureOptions {
    std::string file, background, sample, detect;
    Target target;
    double alpha = 0.05, beta = 0.05;
    bool json = false, noWait = false;
};

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void stopMeasuring(int) { stopRequested = 1; }

// "5%" or "5": a share in percent, within (0, top].
std::optional<double> percentNamed(std::string text, double top) {
    if (!text.empty() && text.back() == '%') text.pop_back();
    double percent = 0;
    if (!CLI::detail::lexical_cast(text, percent) || !std::isfinite(percent) || percent <= 0 || percent > top) {
        return std::nullopt;
    }
    return percent / 100;
}

// "FROM/TO", each as stats takes a time, or a time of day (09:30, 09:30:15) on the day of the
// recording's last reading.
std::optional<std::pair<std::int64_t, std::int64_t>> spanNamed(const std::string& text, const RecordedColumns& c) {
    const auto slash = text.find('/');
    if (slash == std::string::npos || c.empty()) return std::nullopt;
    const std::string last = isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(c.seconds(c.size() - 1))),
                                     c.utcOffsetMinutes(c.size() - 1));
    const auto moment = [&](std::string part) {
        static const std::regex timeOfDay("[0-9]{2}:[0-9]{2}(:[0-9]{2})?");
        if (std::regex_match(part, timeOfDay)) part = last.substr(0, 11) + part + (part.size() == 5 ? ":00" : "") + last.substr(19);
        return parseRecordingTime(part);
    };
    const auto from = moment(text.substr(0, slash)), to = moment(text.substr(slash + 1));
    if (!from || !to || *to <= *from) return std::nullopt;
    return std::pair{*from, *to};
}

std::string duration(double seconds) {
    const auto s = static_cast<long long>(std::llround(seconds));
    if (s >= 3600) return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
    return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

std::string perMinute(double perSecond) { return formatNumber(perSecond * 60, 2); }

nlohmann::json rounded(double value, int decimals) { return std::stod(formatNumber(value, decimals)); }

int report(const MeasureOptions& o, const CountedSpan& background, const CountedSpan& sample, bool incomplete);

int fromRecording(const MeasureOptions& o) {
    const auto read = readRecordingInput(
        o.file, QuantitySet().set(static_cast<std::size_t>(Quantity::TotalPulses)).set(static_cast<std::size_t>(Quantity::DoseRate)));
    if (!read) return kFailed;
    const RecordedColumns& c = read->readings;
    CountedSpan spans[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& text = i == 0 ? o.background : o.sample;
        const char* name = i == 0 ? "--background" : "--sample";
        const auto span = spanNamed(text, c);
        if (!span) {
            std::cerr << "kestrion-cli: measure: " << name << " takes FROM/TO, each a time like 2026-12-16T09:30:00+01:00, "
                      << "2026-12-16T09:30 (local) or 09:30 (on the recording's last day), not \"" << text << "\"\n";
            return kUsageError;
        }
        spans[i] = countBetween(c, span->first, span->second);
        if (spans[i].seconds <= 0) {
            std::cerr << "kestrion-cli: " << o.file << ": no counts in the span of " << name << " (" << text
                      << "): no two readings with the total-pulse counter there\n";
            return kFailed;
        }
    }
    return report(o, spans[0], spans[1], false);
}

// How long to count to see --detect's rise above a background.
struct Plan {
    double rise = 0;            // 0.2 for 20 %
    double sampleSeconds = -1;  // after this background; below 0 when no time would do
    double eachSeconds = 0;     // background and sample as long each
    bool possible = false;      // the background counted something
};

Plan planFor(const MeasureOptions& o, const CountedSpan& background) {
    Plan plan;
    plan.rise = percentNamed(o.detect, 10000).value_or(0);
    plan.possible = background.rate() > 0;
    plan.sampleSeconds = sampleSecondsToDetect(background.rate(), background.seconds, plan.rise, o.alpha, o.beta).value_or(-1);
    plan.eachSeconds = equalSecondsToDetect(background.rate(), plan.rise, o.alpha, o.beta);
    return plan;
}

nlohmann::ordered_json planJson(const Plan& plan) {
    return {{"rise", plan.rise},
            {"sample_seconds", plan.possible && plan.sampleSeconds >= 0 ? rounded(plan.sampleSeconds, 0) : nlohmann::json(nullptr)},
            {"each_seconds", plan.possible ? rounded(plan.eachSeconds, 0) : nlohmann::json(nullptr)}};
}

void printPlan(const Plan& plan) {
    std::cout << "to see " << formatNumber(plan.rise * 100, 0) << " % above this background: ";
    if (!plan.possible) {
        std::cout << "the background counted nothing, so no time can be told\n";
        return;
    }
    if (plan.sampleSeconds >= 0) std::cout << "count the sample " << duration(plan.sampleSeconds) << " after this background, or ";
    std::cout << "count background and sample " << duration(plan.eachSeconds) << " each\n";
}

nlohmann::ordered_json spanJson(const CountedSpan& s) {
    return {{"pulses", s.pulses}, {"seconds", s.seconds}, {"rate_per_minute", rounded(s.rate() * 60, 4)}};
}

std::string spanLine(const char* name, const CountedSpan& s) {
    return std::string(name) + formatNumber(s.pulses, 0) + " pulses in " + duration(s.seconds) + ": " + perMinute(s.rate()) +
           " a minute";
}

// The background alone, counted to plan a measurement: how long the sample must be counted.
int plan(const MeasureOptions& o, const CountedSpan& background) {
    const Plan plan = planFor(o, background);
    if (o.json) {
        std::cout << nlohmann::ordered_json{{"background", spanJson(background)}, {"to_detect", planJson(plan)}}.dump(2) << '\n';
        return 0;
    }
    std::cout << spanLine("background: ", background) << '\n';
    printPlan(plan);
    return 0;
}

int report(const MeasureOptions& o, const CountedSpan& background, const CountedSpan& sample, bool incomplete) {
    if (incomplete) std::cerr << "kestrion-cli: measure: stopped early: the figures are of what was counted so far\n";
    const SampleVerdict v = judgeSample(background, sample, o.alpha, o.beta);
    const auto dose = [&](double rate) { return v.microRPerRate ? std::optional(rate * *v.microRPerRate) : std::nullopt; };

    if (o.json) {
        const auto orNull = [](const std::optional<double>& value) { return value ? rounded(*value, 3) : nlohmann::json(nullptr); };
        nlohmann::ordered_json out{{"background", spanJson(background)},
                                   {"sample", spanJson(sample)},
                                   {"net_per_minute", rounded(v.net * 60, 4)},
                                   {"uncertainty_per_minute", rounded(v.uncertainty * 60, 4)},
                                   {"decision_threshold_per_minute", rounded(v.decisionThreshold * 60, 4)},
                                   {"detection_limit_per_minute", rounded(v.detectionLimit * 60, 4)},
                                   {"detected", v.detected},
                                   {"complete", !incomplete},
                                   {"alpha", o.alpha},
                                   {"beta", o.beta},
                                   {"net_uR_h", orNull(dose(v.net))},
                                   {"uncertainty_uR_h", orNull(dose(v.uncertainty))},
                                   {"decision_threshold_uR_h", orNull(dose(v.decisionThreshold))},
                                   {"detection_limit_uR_h", orNull(dose(v.detectionLimit))}};
        if (!o.detect.empty()) out["to_detect"] = planJson(planFor(o, background));
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    const auto inDose = [&](double rate, const char* sign = "") {
        const auto d = dose(rate);
        return d ? std::string(", ") + sign + formatNumber(*d, 2) + " µR/h" : std::string();
    };
    std::cout << spanLine("background: ", background) << inDose(v.background) << '\n'
              << spanLine("sample:     ", sample) << inDose(v.gross) << '\n'
              << "net:        " << (v.net >= 0 ? "+" : "") << perMinute(v.net) << " ± " << perMinute(2 * v.uncertainty)
              << " a minute" << inDose(v.net, v.net >= 0 ? "+" : "") << " (± 2 standard uncertainties)\n"
              << "decision threshold " << perMinute(v.decisionThreshold) << " a minute, detection limit "
              << perMinute(v.detectionLimit) << " a minute (alpha " << formatNumber(o.alpha * 100, 1) << " %, beta "
              << formatNumber(o.beta * 100, 1) << " %)\n";
    if (v.detected) {
        std::cout << "verdict: detected: the sample counts " << perMinute(v.net) << " ± " << perMinute(2 * v.uncertainty)
                  << " a minute above the background";
        if (v.background > 0) std::cout << ", " << formatNumber(v.gross / v.background, 2) << " times it";
        std::cout << '\n';
    } else {
        std::cout << "verdict: not detected: less than " << perMinute(v.detectionLimit) << " a minute" << inDose(v.detectionLimit)
                  << " above the background could not be seen in this time\n";
    }
    if (!o.detect.empty()) printPlan(planFor(o, background));
    return 0;
}


// Counts `minutes` of readings from the meter, a reading every two seconds; on a terminal a
// line shows how far it is. Stops early at a signal.
CountedSpan countLive(const MeasureOptions& o, double minutes, const char* phase, bool live) {
    using Clock = std::chrono::steady_clock;
    const auto channel = makeSerialChannel(kDeviceBaud);
    const std::string device = o.target.deviceName();
    RecordedColumns readings;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::ratio<60>>(minutes));
    bool missing = false;
    for (auto next = start; !stopRequested && Clock::now() < end; next += std::chrono::seconds(2)) {
        const ReadingAttempt attempt = takeReading(*channel, device);
        if (attempt.reading) {
            readings.append(*attempt.reading);
            missing = false;
        } else if (!std::exchange(missing, true)) {
            std::cerr << (live ? "\n" : "") << "kestrion-cli: measure: no reading (" << describeFailure(attempt.failure)
                      << "); counting goes on across it\n";
        }
        if (live && !readings.empty()) {
            const CountedSpan so = countBetween(readings, readings.seconds(0), readings.seconds(readings.size() - 1));
            const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            std::cerr << "\r" << phase << ": " << duration(elapsed) << " of " << duration(minutes * 60) << ", "
                      << formatNumber(so.pulses, 0) << " pulses, " << perMinute(so.rate()) << " a minute   " << std::flush;
        }
        while (!stopRequested && Clock::now() < std::min(next + std::chrono::seconds(2), end)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (live) std::cerr << '\n';
    return readings.empty() ? CountedSpan{} : countBetween(readings, readings.seconds(0), readings.seconds(readings.size() - 1));
}

std::optional<double> minutesNamed(const std::string& text, double fallback) {
    if (text.empty()) return fallback;
    double minutes = 0;
    if (!CLI::detail::lexical_cast(text, minutes) || !std::isfinite(minutes) || minutes <= 0 || minutes > 24 * 60) return std::nullopt;
    return minutes;
}

int live(const MeasureOptions& o) {
    const bool planning = o.sample.empty();
    const auto backgroundMinutes = minutesNamed(o.background, 1), sampleMinutes = minutesNamed(o.sample, 1);
    if (!backgroundMinutes || !sampleMinutes) {
        std::cerr << "kestrion-cli: measure: counted live, --background and --sample take minutes (up to 1440), e.g. 10\n";
        return kUsageError;
    }
    if (planning && o.detect.empty()) {
        std::cerr << "kestrion-cli: measure: --sample MINUTES is needed, or --detect to count the background alone\n";
        return kUsageError;
    }
    std::signal(SIGINT, stopMeasuring);
    std::signal(SIGTERM, stopMeasuring);
    const bool terminal = isTerminal(stdin) && isTerminal(stderr);
    std::cerr << "Counting the background for " << duration(*backgroundMinutes * 60) << ": keep the sample away from the meter.\n";
    const CountedSpan background = countLive(o, *backgroundMinutes, "background", terminal);
    if (background.seconds <= 0) {
        std::cerr << "kestrion-cli: measure: no two readings of the meter's counter in the background's time\n";
        return kFailed;
    }
    if (planning) return plan(o, background);
    if (!stopRequested && terminal && !o.noWait) {
        std::cerr << "Put the sample by the meter and press Enter.";
        std::string line;
        std::getline(std::cin, line);
    }
    std::cerr << "Counting the sample for " << duration(*sampleMinutes * 60) << ".\n";
    const CountedSpan sample = stopRequested ? CountedSpan{} : countLive(o, *sampleMinutes, "sample", terminal);
    if (sample.seconds <= 0) {
        std::cerr << "kestrion-cli: measure: the sample was not counted\n";
        return kFailed;
    }
    return report(o, background, sample, stopRequested != 0);
}

}  // namespace

void addMeasureVerb(CLI::App& app) {
    auto o = std::make_shared<MeasureOptions>();
    auto* verb = app.add_subcommand("measure", "A sample against the background, from two spans of a recording or counted "
                                               "live: the net count rate, its uncertainty, the decision threshold, the "
                                               "detection limit and the verdict");
    auto* file = verb->add_option("FILE", o->file, "A CSV recording holding both spans")->check(existingFile());
    auto* meter = addTargetOptions(verb, o->target);
    meter->require_option(0, 1);
    meter->excludes(file);
    verb->add_option("--background", o->background,
                     "FROM/TO: the span with the background alone; live, its minutes (default 1)");
    verb->add_option("--sample", o->sample, "FROM/TO: the span with the sample by the meter; live, its minutes");
    verb->add_flag("--no-wait", o->noWait, "Live: count the sample at once, without waiting for Enter");
    for (auto [name, value, help] : {std::tuple{"--alpha", &o->alpha, "The chance of telling a sample that is not there (default 5%)"},
                                     std::tuple{"--beta", &o->beta, "The chance of missing one at the detection limit (default 5%)"}}) {
        verb->add_option_function<std::string>(name, [value](const std::string& text) { *value = *percentNamed(text, 50); }, help)
            ->check([name](const std::string& text) {
                return percentNamed(text, 50) ? std::string() : std::string(name) + " takes a percentage above 0% and to 50%, e.g. 5%";
            });
    }
    verb->add_option("--detect", o->detect, "A rise above the background, e.g. 20%: how long to count to see it")
        ->check([](const std::string& text) {
            return percentNamed(text, 10000) ? std::string() : "--detect takes a percentage, e.g. 20%";
        });
    verb->add_flag("--json", o->json, "Print one JSON object");
    verb->callback([o, file] {
        if (file->count() == 0 && o->target.port == 0 && o->target.device.empty()) {
            std::cerr << "kestrion-cli: measure: give a recording (FILE) or the meter (--port N or --device PATH)\n";
            finish(kUsageError);
        }
        if (file->count() > 0 && (o->background.empty() || o->sample.empty())) {
            std::cerr << "kestrion-cli: measure: from a recording, --background FROM/TO and --sample FROM/TO are needed\n";
            finish(kUsageError);
        }
        finish(file->count() > 0 ? fromRecording(*o) : live(*o));
    });
}

}  // namespace kestrion::cli
