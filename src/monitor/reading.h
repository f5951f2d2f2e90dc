#pragma once
// One reading of the meter as numbers: what a status reply carries, each parsed from its
// field, and missing (never 0) where the field holds no such number.
#include <array>
#include <chrono>
#include <optional>
#include <string_view>

#include "protocol/reply_fields.h"

namespace kestrion {

enum class Quantity {
    DoseRate,           // µR/h, field 32
    PulsesPerMinute,    // 33
    MaxBackground,      // µR/h, 34
    MeanLastMinute,     // µR/h, 35
    MeanLogPeriod,      // µR/h, 36
    MaxLogPeriod,       // µR/h, 37
    TotalPulses,        // 38
    SessionPulses,      // 39
    TemperatureCurrent, // °C, 40-42
    TemperatureMin,
    TemperatureMax,
    PressureCurrent,    // the meter's unit, 43-45
    PressureMin,
    PressureMax,
    BatteryVoltage,     // mV, 46
    ChargeCycles,       // 51
    CardFree,           // MB, 56
    CardTotal,          // MB, 57
};
inline constexpr std::size_t kQuantityCount = 18;

struct QuantityInfo {
    Quantity quantity;
    NumberField number;      // where the reply holds it
    std::string_view key;    // snake_case with its unit, as in CSV headers and JSON
};

// Every quantity, in the order of Quantity (and of CSV columns).
const std::array<QuantityInfo, kQuantityCount>& quantities();

struct Reading {
    std::chrono::system_clock::time_point time;  // the PC's clock when the reading was taken
    int utcOffsetMinutes = 0;                    // the PC's local offset then, for display
    std::array<std::optional<double>, kQuantityCount> values{};
    // Not recorded, but told: the meter's own alarm threshold (µR/h, field 1), and its clock
    // minus the PC's, in seconds.
    std::optional<double> alarmThreshold{};
    std::optional<double> clockOffsetSeconds{};

    std::optional<double> operator[](Quantity q) const { return values[static_cast<std::size_t>(q)]; }
    // By the common approximation 100 µR/h = 1 µSv/h.
    std::optional<double> doseRateMicroSievert() const;
};

// The numbers of a status reply (any bytes; a short reply leaves its later fields missing).
Reading readingFrom(std::string_view reply, std::chrono::system_clock::time_point time, int utcOffsetMinutes);

// The local offset from UTC at a moment, in minutes.
int localUtcOffsetMinutes(std::chrono::system_clock::time_point time);

// "2026-12-16T02:57:06+01:00": the reading's time in its local offset.
std::string isoTime(std::chrono::system_clock::time_point time, int utcOffsetMinutes);

}  // namespace kestrion
