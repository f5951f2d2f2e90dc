#include "exporters/metrics/station_history.h"

#include <chrono>

#include "monitor/analysis/dose_statistics.h"

namespace kestrion {
namespace {

// What the page shows of a reading: the dose rate, and the counter for the dose's pulses.
const QuantitySet kKeptQuantities = kStatisticsQuantities;

std::int64_t secondsOf(const Reading& r) {
    return std::chrono::duration_cast<std::chrono::seconds>(r.time.time_since_epoch()).count();
}

}  // namespace

StationHistory::StationHistory() : readings_(kKeptQuantities) {}

void StationHistory::taken(const Reading& reading) {
    readings_.append(reading);
    // An hour's slack, so that the columns are copied once an hour, not at every reading.
    if (readings_.seconds(0) < secondsOf(reading) - kKept - 3600) dropBefore(secondsOf(reading) - kKept);
}

void StationHistory::learnFrom(const RecordedColumns& readings, std::int64_t nowSeconds) {
    for (std::size_t row = 0; row < readings.size(); ++row) {
        if (readings.seconds(row) < nowSeconds - kKept || readings.seconds(row) > nowSeconds) continue;
        readings_.append(readings.at(row));
    }
}

void StationHistory::dropBefore(std::int64_t seconds) {
    RecordedColumns kept = readingsBetween(readings_, seconds, std::numeric_limits<std::int64_t>::max());
    readings_ = std::move(kept);
}

}  // namespace kestrion
