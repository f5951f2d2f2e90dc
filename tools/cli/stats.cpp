// stats FILE: what a recording says about the dose: the rate's count, minimum, mean and
// maximum, the dose accumulated, the pulses counted, moving averages, and per hour or day.
#include <cmath>
#include <ctime>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/recording_input.h"
#include "cli/verbs.h"
#include "calendar/broken_down_time.h"
#include "monitor/analysis/dose_statistics.h"
#include "monitor/recording/recording.h"
#include "monitor/number_format.h"

namespace kestrion::cli {
namespace {

// An empty string means that the option was not given.
struct StatsOptions {
    std::string file, from, to, every;
    bool json = false;
};

using Seconds = std::int64_t;

// Shows a reading's time with the offset recorded beside it, so the text does not depend on the
// time zone of the machine that prints it.
std::string timeOf(const RecordedColumns& c, std::size_t row) {
    return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(c.seconds(row))), c.utcOffsetMinutes(row));
}

std::string number(double value, int decimals) { return formatNumber(value, decimals); }

nlohmann::json orNull(const std::optional<double>& value, int decimals) {
    // Rounds by way of text: 12.34567 with 3 decimals becomes "12.346" and is read back as 12.346,
    // so the JSON holds a number without a long tail of digits. A missing value becomes null,
    // which keeps the key in place.
    return value ? nlohmann::json(std::stod(number(*value, decimals))) : nlohmann::json(nullptr);
}

void printJson(const RecordedColumns& c, const DoseStatistics& s, const std::vector<PeriodStatistics>& periods, bool every) {
    // The ordered object prints its keys in the order written here. The dose is summed in µR and
    // divided by 100 for µSv, so 250 µR is given as 2.5.
    nlohmann::ordered_json out{{"readings", s.readings},
                               {"first", timeOf(c, s.firstRow)},
                               {"last", timeOf(c, s.lastRow)},
                               {"dose_rate_uR_h", {{"min", s.min}, {"mean", std::stod(number(s.mean, 3))}, {"max", s.max}}},
                               {"dose_uSv", std::stod(number(s.dose_uR / 100, 6))},
                               {"uncovered_seconds", s.uncoveredSeconds},
                               {"pulses", s.pulses ? nlohmann::json(*s.pulses) : nlohmann::json(nullptr)},
                               {"mean_uncertainty_percent", orNull(s.meanUncertaintyPercent, 3)},
                               {"moving_average_uR_h",
                                {{"1min", orNull(s.movingAverages[0], 3)},
                                 {"10min", orNull(s.movingAverages[1], 3)},
                                 {"1h", orNull(s.movingAverages[2], 3)}}}};
    // The key is present whenever periods were asked for, so a reader can tell an empty list from
    // one not requested.
    if (every) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& p : periods) {
            list.push_back({{"start", isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(p.startSeconds)),
                                              p.utcOffsetMinutes)},
                            {"readings", p.readings},
                            {"min", p.min},
                            {"mean", std::stod(number(p.mean, 3))},
                            {"max", p.max},
                            {"dose_uSv", std::stod(number(p.dose_uR / 100, 6))}});
        }
        out["periods"] = list;
    }
    std::cout << out.dump(2) << '\n';
}

void printText(const RecordedColumns& c, const DoseStatistics& s, const std::vector<PeriodStatistics>& periods) {
    // An average that could not be formed is shown as a dash, not as zero, which would read as a
    // measurement.
    const auto average = [](const std::optional<double>& v) { return v ? number(*v, 2) : std::string("-"); };
    std::cout << "readings:         " << s.readings << ", " << timeOf(c, s.firstRow) << " to " << timeOf(c, s.lastRow) << '\n'
              << "dose rate:        min " << number(s.min, 2) << ", mean " << number(s.mean, 2) << ", max "
              << number(s.max, 2) << " \u00b5R/h\n"
              << "dose:             " << number(s.dose_uR / 100, 4) << " \u00b5Sv (" << number(s.dose_uR, 2)
              << " \u00b5R); uncovered by readings " << number(s.uncoveredSeconds, 0) << " s\n"
              << "pulses counted:   "
              << (s.pulses ? number(*s.pulses, 0) : std::string("unknown (no pulse counter in the recording)"))
              << (s.meanUncertaintyPercent ? ", the mean \u00b1" + number(*s.meanUncertaintyPercent, 2) + " %" : "")
              << '\n'
              << "moving averages:  1 min " << average(s.movingAverages[0]) << ", 10 min "
              << average(s.movingAverages[1]) << ", 1 h " << average(s.movingAverages[2]) << " \u00b5R/h\n";
    if (periods.empty()) return;
    std::cout << "\nstart                      readings      min     mean      max  dose \u00b5Sv\n";
    for (const auto& p : periods) {
        // An ordinary row with a 25-character time takes 74 characters, newline included. The
        // buffer leaves room for wider numbers, and snprintf stops at its end in any case.
        char line[160];
        // The widths match the heading above: 25 characters of time, a space and 9 for the count
        // end under "readings". Change both together.
        std::snprintf(line, sizeof line, "%s %9zu %8s %8s %8s %10s\n",
                      isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(p.startSeconds)), p.utcOffsetMinutes)
                          .c_str(),
                      p.readings, number(p.min, 2).c_str(), number(p.mean, 2).c_str(), number(p.max, 2).c_str(),
                      number(p.dose_uR / 100, 4).c_str());
        std::cout << line;
    }
}

int run(const StatsOptions& o) {
    std::optional<Seconds> from, to;
    for (const auto& [text, time, name] : {std::tuple{&o.from, &from, "--from"}, std::tuple{&o.to, &to, "--to"}}) {
        if (text->empty()) continue;
        *time = parseRecordingTime(*text);
        if (!*time) {
            std::cerr << "kestrion-cli: stats: " << name << " takes a time like 2026-12-16T02:57:06+01:00, "
                      << "2026-12-16T02:57 (local) or 2026-12-16, not \"" << *text << "\"\n";
            return kUsageError;
        }
    }
    const auto read = readRecordingInput(o.file, kStatisticsQuantities);
    if (!read) return kFailed;
    const Recording& recording = *read;
    const Seconds first = from.value_or(std::numeric_limits<Seconds>::min());
    const Seconds last = to.value_or(std::numeric_limits<Seconds>::max());
    // Where the times go back, a span of time is picked reading by reading.
    const bool picked = (from || to) && !inTimeOrder(recording.readings);
    const RecordedColumns pickedReadings = picked ? readingsBetween(recording.readings, first, last) : RecordedColumns();
    const auto& c = picked ? pickedReadings : recording.readings;
    const RowSpan span = picked ? RowSpan{0, c.size()} : rowsBetween(c, first, last);
    const DoseStatistics s = doseStatistics(c, span);
    if (s.readings == 0) {
        std::cerr << "kestrion-cli: " << o.file << " has no dose rate " << (from || to ? "in that span" : "at all") << '\n';
        return kFailed;
    }
    const bool every = !o.every.empty();
    const auto periods = every ? periodStatistics(c, span, o.every == "hour" ? StatisticsPeriod::Hour : StatisticsPeriod::Day)
                               : std::vector<PeriodStatistics>{};
    if (o.json) printJson(c, s, periods, every);
    else printText(c, s, periods);
    return 0;
}

}  // namespace

void addStatsVerb(CLI::App& app) {
    auto o = std::make_shared<StatsOptions>();
    auto* verb = app.add_subcommand("stats", "Statistics of a recording: dose rate, accumulated dose, pulses, "
                                             "moving averages, per hour or day");
    addRecordingArgument(*verb, o->file);
    verb->add_option("--from", o->from, "Only readings at or after TIME (ISO 8601; without an offset, local time)");
    verb->add_option("--to", o->to, "Only readings at or before TIME");
    // The check applies to a value the user gives; without the option the string stays empty,
    // which run takes as no periods.
    verb->add_option("--every", o->every, "Also per hour or per day (local time)")->check(CLI::IsMember({"hour", "day"}));
    verb->add_flag("--json", o->json, "Print JSON");
    verb->callback([o] { finish(run(*o)); });
}

}  // namespace kestrion::cli
