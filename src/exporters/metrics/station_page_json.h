#pragma once
// What the station's web page reads: GET /api/now, the latest reading with the alarm, a rise,
// the meter's health, the figures of the last day and each output's state; GET
// /api/history, the dose rates of the last hours (up to a week) reduced to what a chart can draw. No
// secret is in either: outputs are named, never their URLs, users or keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "exporters/metrics/metrics_text.h"
#include "exporters/metrics/station_history.h"
#include "monitor/output_states.h"

namespace kestrion {

nlohmann::ordered_json nowJson(const MonitorState& state, const StationHistory& history,
                               const std::vector<OutputStateRow>& outputs, std::int64_t nowSeconds, int intervalSeconds);

// At most `points` points from `hours` before the newest reading (1 to 168), or from the first
// reading when that is later, as {"hours": h, "from": s, "to": s, "points": [[s, µR/h], ...],
// "breaks": [index, ...]}: a break is the index of the first point after a gap.
nlohmann::ordered_json historyJson(const StationHistory& history, int hours, int points);

}  // namespace kestrion
