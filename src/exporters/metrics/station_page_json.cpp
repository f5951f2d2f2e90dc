#include "exporters/metrics/station_page_json.h"

#include <algorithm>

#include "exporters/reading_json.h"
#include "monitor/analysis/dose_statistics.h"
#include "monitor/analysis/min_max_reduction.h"

namespace kestrion {
namespace {

const char* stateName(OutputNews::State state) {
    switch (state) {
    case OutputNews::State::Working: return "working";
    case OutputNews::State::Failing: return "failing";
    case OutputNews::State::Paused: return "paused";
    case OutputNews::State::Refused: return "refused";
    }
    return "working";
}

nlohmann::ordered_json orNull(const std::optional<double>& value) { return value ? nlohmann::ordered_json(*value) : nullptr; }

std::string isoAt(std::int64_t seconds, int offset) {
    return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset);
}

}  // namespace

nlohmann::ordered_json nowJson(const MonitorState& state, const StationHistory& history,
                               const std::vector<OutputStateRow>& outputs, std::int64_t nowSeconds, int intervalSeconds) {
    nlohmann::ordered_json out;
    out["up"] = state.up;
    out["interval_s"] = intervalSeconds;
    out["reading"] = state.lastGood ? readingJson(*state.lastGood) : nlohmann::ordered_json(nullptr);
    const int offset = state.lastGood ? state.lastGood->utcOffsetMinutes : 0;
    nlohmann::ordered_json rise = nullptr;
    if (state.rises.rising && state.rises.rise) {
        const Rise& r = *state.rises.rise;
        rise = {{"began", isoAt(r.began, offset)},
                {"baseline_pulses_per_minute", r.baselinePerMinute},
                {"level_pulses_per_minute", r.levelPerMinute},
                {"sigmas", r.sigmas},
                {"pressure_change_before", orNull(r.climate.pressureBefore)},
                {"pressure_change_during", orNull(r.climate.pressureDuring)},
                {"temperature_change_before_c", orNull(r.climate.temperatureBefore)},
                {"temperature_change_during_c", orNull(r.climate.temperatureDuring)}};
    }
    out["rise"] = rise;
    out["baseline_pulses_per_minute"] =
        state.rises.baselinePerMinute ? nlohmann::ordered_json(*state.rises.baselinePerMinute) : nullptr;
    out["problem"] = problemName(state.health.problem);
    const RecordedColumns day = readingsBetween(history.readings(), nowSeconds - 24 * 3600, nowSeconds);
    const DoseStatistics s = doseStatistics(day, {0, day.size()});
    out["day"] = s.readings == 0 ? nlohmann::ordered_json(nullptr)
                                 : nlohmann::ordered_json{{"readings", s.readings},
                                                          {"min_uR_h", s.min},
                                                          {"mean_uR_h", s.mean},
                                                          {"max_uR_h", s.max},
                                                          {"dose_uSv", s.dose_uR / 100}};
    auto rows = nlohmann::ordered_json::array();
    for (const auto& o : outputs) {
        rows.push_back({{"name", o.name},
                        {"state", stateName(o.state)},
                        {"line", o.line},
                        {"last_success", o.lastSuccess ? nlohmann::ordered_json(isoAt(*o.lastSuccess, offset)) : nullptr}});
    }
    out["outputs"] = rows;
    return out;
}

nlohmann::ordered_json historyJson(const StationHistory& history, int hours, int points) {
    const RecordedColumns& r = history.readings();
    hours = std::clamp<int>(hours, 1, StationHistory::kKept / 3600);
    nlohmann::ordered_json out{{"hours", hours}, {"from", nullptr}, {"to", nullptr},
                               {"points", nlohmann::ordered_json::array()}, {"breaks", nlohmann::ordered_json::array()}};
    if (r.empty()) return out;
    const std::int64_t to = r.seconds(r.size() - 1);
    // A station younger than the span draws from its first reading, not from an empty span.
    const std::int64_t from = std::max(to - std::int64_t{hours} * 3600, r.seconds(0));
    out["from"] = from;
    out["to"] = to;
    for (const auto& stretch : minMaxReduction(r, Quantity::DoseRate, from, to, std::max(1, points / 4))) {
        if (!out["points"].empty()) out["breaks"].push_back(out["points"].size());
        for (const auto& p : stretch) out["points"].push_back({p.seconds, p.value});
    }
    return out;
}

}  // namespace kestrion
