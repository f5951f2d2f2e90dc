/*
 * Builds a reading's JSON in ordered objects, so that the keys are written in the order they are
 * added here. readingJson puts the time before the values of readingValuesJson and the alarm
 * fields after them. A missing value becomes null and keeps its key.
 */
#include "exporters/reading_json.h"

#include <cmath>
#include <cstdint>

namespace kestrion {
namespace {

using Q = Quantity;

// Whole numbers stay whole: 15, not 15.0.
nlohmann::json number(const std::optional<double>& v) {
    if (!v) return nullptr;
    const double whole = std::round(*v);
    // Below 9e15 a double holds whole numbers exactly and the cast fits 64 bits. NaN fails the
    // comparison and infinity the limit, so neither reaches the cast.
    if (whole == *v && std::abs(whole) < 9e15) return static_cast<std::int64_t>(whole);
    return *v;
}

nlohmann::ordered_json triple(const Reading& r, Q current, Q min, Q max) {
    return {{"current", number(r[current])}, {"min", number(r[min])}, {"max", number(r[max])}};
}

}  // namespace

nlohmann::ordered_json readingValuesJson(const Reading& r) {
    nlohmann::ordered_json out;
    out["dose_rate_uR_h"] = number(r[Q::DoseRate]);
    out["dose_rate_uSv_h"] = number(r.doseRateMicroSievert());  // 100 µR/h = 1 µSv/h
    for (const auto q : {Q::PulsesPerMinute, Q::MaxBackground, Q::MeanLastMinute, Q::MeanLogPeriod, Q::MaxLogPeriod,
                         Q::TotalPulses, Q::SessionPulses}) {
        // The enum's value is the index into quantities(), so the two must keep the same order.
        out[std::string(quantities()[static_cast<std::size_t>(q)].key)] = number(r[q]);
    }
    out["temperature_c"] = triple(r, Q::TemperatureCurrent, Q::TemperatureMin, Q::TemperatureMax);
    out["pressure"] = triple(r, Q::PressureCurrent, Q::PressureMin, Q::PressureMax);
    for (const auto q : {Q::BatteryVoltage, Q::ChargeCycles, Q::CardFree, Q::CardTotal}) {
        out[std::string(quantities()[static_cast<std::size_t>(q)].key)] = number(r[q]);
    }
    return out;
}

nlohmann::ordered_json readingJson(const Reading& reading) {
    nlohmann::ordered_json out{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
    out.update(readingValuesJson(reading));
    out["alarm_threshold_uR_h"] = number(reading.alarmThreshold);
    out["clock_offset_s"] = number(reading.clockOffsetSeconds);
    const auto dose = reading[Q::DoseRate];
    // Reaching the threshold is enough: 30 against 30 gives true. Without a dose rate or a
    // threshold the answer is null, not false.
    out["alarm"] = dose && reading.alarmThreshold ? nlohmann::json(*dose >= *reading.alarmThreshold) : nullptr;
    return out;
}

}  // namespace kestrion
