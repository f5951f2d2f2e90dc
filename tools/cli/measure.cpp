// measure FILE: a sample judged against the background, from two spans of a recording: the
// net count rate with its uncertainty, the decision threshold and the detection limit, and a
// plain verdict; with --detect, how long to count to see a given rise.
#include <cmath>
#include <iostream>
#include <regex>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/recording_input.h"
#include "cli/verbs.h"
#include "monitor/dose_statistics.h"
#include "monitor/number_format.h"
#include "monitor/sample_measurement.h"

namespace kestrion::cli {
namespace {

struct MeasureOptions {
    std::string file, background, sample, detect;
    double alpha = 0.05, beta = 0.05;
    bool json = false;
};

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

int run(const MeasureOptions& o) {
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
    const auto& [background, sample] = spans;
    const SampleVerdict v = judgeSample(background, sample, o.alpha, o.beta);
    const std::optional<double> relative = o.detect.empty() ? std::nullopt : percentNamed(o.detect, 10000);
    const auto toDetect = relative ? sampleSecondsToDetect(v.background, background.seconds, *relative, o.alpha, o.beta)
                                   : std::nullopt;
    const double equal = relative ? equalSecondsToDetect(v.background, *relative, o.alpha, o.beta) : 0;
    const auto dose = [&](double rate) { return v.microRPerRate ? std::optional(rate * *v.microRPerRate) : std::nullopt; };

    if (o.json) {
        const auto orNull = [](const std::optional<double>& value) { return value ? rounded(*value, 3) : nlohmann::json(nullptr); };
        const auto spanJson = [](const CountedSpan& s) {
            return nlohmann::ordered_json{{"pulses", s.pulses}, {"seconds", s.seconds}, {"rate_per_minute", rounded(s.rate() * 60, 4)}};
        };
        nlohmann::ordered_json out{{"background", spanJson(background)},
                                   {"sample", spanJson(sample)},
                                   {"net_per_minute", rounded(v.net * 60, 4)},
                                   {"uncertainty_per_minute", rounded(v.uncertainty * 60, 4)},
                                   {"decision_threshold_per_minute", rounded(v.decisionThreshold * 60, 4)},
                                   {"detection_limit_per_minute", rounded(v.detectionLimit * 60, 4)},
                                   {"detected", v.detected},
                                   {"alpha", o.alpha},
                                   {"beta", o.beta},
                                   {"net_uR_h", orNull(dose(v.net))},
                                   {"uncertainty_uR_h", orNull(dose(v.uncertainty))},
                                   {"decision_threshold_uR_h", orNull(dose(v.decisionThreshold))},
                                   {"detection_limit_uR_h", orNull(dose(v.detectionLimit))}};
        if (relative) {
            out["to_detect"] = {{"rise", *relative},
                                {"sample_seconds", toDetect ? rounded(*toDetect, 0) : nlohmann::json(nullptr)},
                                {"each_seconds", rounded(equal, 0)}};
        }
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    const auto inDose = [&](double rate, const char* sign = "") {
        const auto d = dose(rate);
        return d ? std::string(", ") + sign + formatNumber(*d, 2) + " µR/h" : std::string();
    };
    std::cout << "background: " << formatNumber(background.pulses, 0) << " pulses in " << duration(background.seconds) << ": "
              << perMinute(v.background) << " a minute" << inDose(v.background) << '\n'
              << "sample:     " << formatNumber(sample.pulses, 0) << " pulses in " << duration(sample.seconds) << ": "
              << perMinute(v.gross) << " a minute" << inDose(v.gross) << '\n'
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
    if (relative) {
        std::cout << "to see " << formatNumber(*relative * 100, 0) << " % above this background: ";
        if (v.background <= 0) {
            std::cout << "the background counted nothing, so no time can be told\n";
        } else {
            if (toDetect) std::cout << "count the sample " << duration(*toDetect) << " after this background, or ";
            std::cout << "count background and sample " << duration(equal) << " each\n";
        }
    }
    return 0;
}

}  // namespace

void addMeasureVerb(CLI::App& app) {
    auto o = std::make_shared<MeasureOptions>();
    auto* verb = app.add_subcommand("measure", "A sample against the background, from two spans of a recording: the net "
                                               "count rate, its uncertainty, the decision threshold, the detection limit "
                                               "and the verdict");
    addRecordingArgument(*verb, o->file);
    verb->add_option("--background", o->background, "FROM/TO: the span with the background alone")->required();
    verb->add_option("--sample", o->sample, "FROM/TO: the span with the sample by the meter")->required();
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
    verb->callback([o] { finish(run(*o)); });
}

}  // namespace kestrion::cli
