#pragma once
// What the meter's own sensors did around a rise of the count rate: radon comes up from the
// ground as the air pressure falls, so a rise after a fall is likely the weather's. The change
// over the 3 h before the rise began, and from its beginning to its end.
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

struct RiseClimate {
    std::optional<double> pressureBefore, pressureDuring;        // the meter's unit (mmHg)
    std::optional<double> temperatureBefore, temperatureDuring;  // °C
};

inline constexpr std::int64_t kClimateBeforeRise = 3 * 3600;  // seconds

// From readings in time order (pressure and temperature kept); a change is none where a
// reading within 15 min before either end is missing.
RiseClimate riseClimate(const RecordedColumns& readings, std::int64_t began, std::int64_t ended);

// "pressure -3.2 mmHg in the 3 h before, +0.4 mmHg during; temperature +0.1 °C during", with
// what is known; empty when nothing is.
std::string climateWords(const RiseClimate& climate);

}  // namespace kestrion
