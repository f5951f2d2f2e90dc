// rises FILE: the rises of the count rate in a recording, as the station's detector would have
// told them live: where each began, when it was told, where it ended, the baseline, the level
// and what the pressure and temperature did. An owner tunes --rise and --false-per-year on
// last month before turning them on.
#include <cmath>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/recording_input.h"
#include "cli/verbs.h"
#include "monitor/reading.h"
#include "monitor/number_format.h"
#include "cli/rise_options.h"
#include "monitor/analysis/rise_detector.h"

namespace kestrion::cli {
namespace {

struct RisesOptions {
    std::string file;
    RiseSettings tuning;
    bool json = false;
};

// A rise as told, with the offsets of the readings that told it.
struct ToldRise {
    Rise rise;
    int offset = 0;     // minutes, of the reading that told it
    int endOffset = 0;  // of the one that told its end
};

std::string timeAt(std::int64_t seconds, int offset) {
    return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset);
}

nlohmann::json rounded(const std::optional<double>& value) {
    return value ? nlohmann::json(std::stod(formatNumber(*value, 2))) : nlohmann::json(nullptr);
}

std::string climateLine(const RiseClimate& climate) {
    const std::string words = climateWords(climate);
    return words.empty() ? words : "; " + words;
}

int run(const RisesOptions& o) {
    const auto read = readRecordingInput(o.file, QuantitySet()
                                                     .set(static_cast<std::size_t>(Quantity::TotalPulses))
                                                     .set(static_cast<std::size_t>(Quantity::PressureCurrent))
                                                     .set(static_cast<std::size_t>(Quantity::TemperatureCurrent)));
    if (!read) return kFailed;
    const RecordedColumns& c = read->readings;
    RiseDetector detector(o.tuning);
    std::vector<ToldRise> rises;
    for (std::size_t row = 0; row < c.size(); ++row) {
        const auto news = detector.feed(c.seconds(row), c.valueOrNaN(Quantity::TotalPulses, row));
        if (news == RiseDetector::News::Began) rises.push_back({*detector.rise(), c.utcOffsetMinutes(row), 0});
        if (news == RiseDetector::News::Ended || news == RiseDetector::News::Moved) rises.back().endOffset = c.utcOffsetMinutes(row);
        if (!rises.empty()) rises.back().rise = *detector.rise();  // its level, as it stands
    }
    for (auto& told : rises) {
        told.rise.climate = riseClimate(c, told.rise.began, told.rise.ended.value_or(c.empty() ? 0 : c.seconds(c.size() - 1)));
    }
    const auto baseline = detector.baselinePerMinute();
    if (o.json) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& [r, offset, endOffset] : rises) {
            out.push_back({{"began", timeAt(r.began, offset)},
                           {"told", timeAt(r.told, offset)},
                           {"ended", r.ended ? nlohmann::json(timeAt(*r.ended, endOffset)) : nlohmann::json(nullptr)},
                           {"end_told", r.endTold ? nlohmann::json(timeAt(*r.endTold, endOffset)) : nlohmann::json(nullptr)},
                           {"ended_by", r.ended ? nlohmann::json(r.moved ? "moved" : r.away ? "meter_away" : "back") : nlohmann::json(nullptr)},
                           {"baseline_pulses_per_minute", std::stod(formatNumber(r.baselinePerMinute, 2))},
                           {"level_pulses_per_minute", std::stod(formatNumber(r.levelPerMinute, 2))},
                           {"sigmas", std::stod(formatNumber(r.sigmas, 1))},
                           {"pressure_change_before", rounded(r.climate.pressureBefore)},
                           {"pressure_change_during", rounded(r.climate.pressureDuring)},
                           {"temperature_change_before_c", rounded(r.climate.temperatureBefore)},
                           {"temperature_change_during_c", rounded(r.climate.temperatureDuring)}});
        }
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    for (const auto& [r, offset, endOffset] : rises) {
        std::cout << "rise from " << timeAt(r.began, offset) << ", told " << timeAt(r.told, offset) << ", "
                  << (!r.ended ? std::string("not back by the last reading")
                      : r.moved ? "the background moved to it, told " + timeAt(*r.endTold, endOffset)
                      : r.away ? "unknown from " + timeAt(*r.ended, endOffset) + ": the meter was away"
                               : "back from " + timeAt(*r.ended, endOffset) + ", told " + timeAt(*r.endTold, endOffset))
                  << ": " << formatNumber(r.levelPerMinute, 1) << " pulses/min against "
                  << formatNumber(r.baselinePerMinute, 1) << " (+"
                  << formatNumber(r.percentAbove(), 0) << " %), "
                  << formatNumber(r.sigmas, 1) << " sigma" << climateLine(r.climate) << '\n';
    }
    std::cout << rises.size() << (rises.size() == 1 ? " rise" : " rises") << " in " << c.size() << " readings; baseline "
              << (baseline ? formatNumber(*baseline, 1) + " pulses/min" : std::string("not learned (an hour of counts needed)"))
              << '\n';
    return 0;
}

}  // namespace

void addRisesVerb(CLI::App& app) {
    auto o = std::make_shared<RisesOptions>();
    auto* verb = app.add_subcommand("rises", "Rises of the count rate in a recording, found by statistics against "
                                             "the baseline of the day before (a Poisson CUSUM on the pulses counted)");
    addRecordingArgument(*verb, o->file);
    addRiseOptions(*verb, o->tuning);
    verb->add_flag("--json", o->json, "Print JSON");
    verb->callback([o] { finish(run(*o)); });
}

}  // namespace kestrion::cli
