#include "monitor/reading.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "calendar/broken_down_time.h"
#include "protocol/reply_fields.h"
#include "settings/meter_values.h"

namespace kestrion {
namespace {

using Q = Quantity;

// Rows stand in the order of Quantity, which quantities() promises its callers; a new quantity
// needs a row here, an enumerator at the same place and a larger kQuantityCount.
constexpr std::array<QuantityInfo, kQuantityCount> kQuantities = {{
    {Q::DoseRate, reply_number::kDoseRate, "dose_rate_uR_h"},
    {Q::PulsesPerMinute, reply_number::kPulsesPerMinute, "pulses_per_minute"},
    {Q::MaxBackground, reply_number::kMaxBackground, "max_background_uR_h"},
    {Q::MeanLastMinute, reply_number::kMeanLastMinute, "mean_last_minute_uR_h"},
    {Q::MeanLogPeriod, reply_number::kMeanLogPeriod, "mean_log_period_uR_h"},
    {Q::MaxLogPeriod, reply_number::kMaxLogPeriod, "max_log_period_uR_h"},
    {Q::TotalPulses, reply_number::kTotalPulses, "total_pulses"},
    {Q::SessionPulses, reply_number::kSessionPulses, "session_pulses"},
    {Q::TemperatureCurrent, reply_number::kTemperature, "temperature_c"},
    {Q::TemperatureMin, reply_number::kTemperatureMin, "temperature_min_c"},
    {Q::TemperatureMax, reply_number::kTemperatureMax, "temperature_max_c"},
    {Q::PressureCurrent, reply_number::kPressure, "pressure"},
    {Q::PressureMin, reply_number::kPressureMin, "pressure_min"},
    {Q::PressureMax, reply_number::kPressureMax, "pressure_max"},
    {Q::BatteryVoltage, reply_number::kBatteryVoltage, "battery_mV"},
    {Q::ChargeCycles, reply_number::kChargeCycles, "charge_cycles"},
    {Q::CardFree, reply_number::kCardFree, "card_free_MB"},
    {Q::CardTotal, reply_number::kCardTotal, "card_total_MB"},
}};

}  // namespace

const std::array<QuantityInfo, kQuantityCount>& quantities() { return kQuantities; }

std::optional<double> Reading::doseRateMicroSievert() const {
    const auto rate = (*this)[Quantity::DoseRate];
    if (!rate) return std::nullopt;
    // 15 µR/h gives 0.15 µSv/h.
    return *rate / 100.0;
}

Reading readingFrom(std::string_view reply, std::chrono::system_clock::time_point time, int utcOffsetMinutes) {
    Reading reading{time, utcOffsetMinutes, {}};
    const auto fields = splitReplyFields(reply);
    for (const auto& q : kQuantities) reading.values[static_cast<std::size_t>(q.quantity)] = replyNumber(fields, q.number);
    reading.alarmThreshold = replyNumber(fields, {1, false, false});
    if (const auto meter = readMeterValues(reply); meter && meter->clock) {
        const std::time_t pc = std::chrono::system_clock::to_time_t(time);
        reading.clockOffsetSeconds = static_cast<double>(meterClockTime(*meter->clock, pc) - pc);
    }
    return reading;
}

int localUtcOffsetMinutes(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local = localTime(t);
    std::tm utc = utcTime(t);
    // With the summer flag left on, mktime would take that hour back: 14:00 local summer time
    // against 12:00 UTC would give 60 minutes, not 120.
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    // Both as if UTC: the difference is the offset.
    return static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60);
}

std::string isoTime(std::chrono::system_clock::time_point time, int utcOffsetMinutes) {
    // Shifting the moment first lets the UTC breakdown yield local digits: 01:57:06 UTC with 60
    // becomes 02:57:06.
    const std::time_t t = std::chrono::system_clock::to_time_t(time) + utcOffsetMinutes * 60;
    const std::tm shifted = utcTime(t);
    char out[96];
    // The sign is printed apart, so -90 gives -01:30 rather than a minus in both parts.
    const int offset = (utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes) % (24 * 60);
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", shifted.tm_year + 1900,
                  shifted.tm_mon + 1, shifted.tm_mday, shifted.tm_hour, shifted.tm_min, shifted.tm_sec,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return out;
}

}  // namespace kestrion
