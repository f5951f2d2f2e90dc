#pragma once
// A reading as JSON: numbers under snake_case keys with their unit, null where missing.
#include <nlohmann/json.hpp>

#include "monitor/reading.h"

namespace kestrion {

// {"dose_rate_uR_h": 15, "dose_rate_uSv_h": 0.15, ..., "temperature_c": {"current": ..}, ...}
nlohmann::ordered_json readingValuesJson(const Reading& reading);

// {"time": "2026-03-01T12:00:00+01:00", "dose_rate_uR_h": 15, ...}: a JSON line of a
// recording, and the state published to MQTT.
nlohmann::ordered_json readingJson(const Reading& reading);

}  // namespace kestrion
