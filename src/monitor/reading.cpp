#include "monitor/reading.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>

#include "monitor/broken_down_time.h"
#include "protocol/status_decoder.h"

namespace kestrion {
namespace {

using Q = Quantity;

constexpr std::array<QuantityInfo, kQuantityCount> kQuantities = {{
    {Q::DoseRate, 32, false, false, "dose_rate_uR_h"},
    {Q::PulsesPerMinute, 33, false, false, "pulses_per_minute"},
    {Q::MaxBackground, 34, false, false, "max_background_uR_h"},
    {Q::MeanLastMinute, 35, false, false, "mean_last_minute_uR_h"},
    {Q::MeanLogPeriod, 36, false, false, "mean_log_period_uR_h"},
    {Q::MaxLogPeriod, 37, false, false, "max_log_period_uR_h"},
    {Q::TotalPulses, 38, false, false, "total_pulses"},
    {Q::SessionPulses, 39, false, false, "session_pulses"},
    {Q::TemperatureCurrent, 40, true, true, "temperature_c"},
    {Q::TemperatureMin, 41, true, true, "temperature_min_c"},
    {Q::TemperatureMax, 42, true, true, "temperature_max_c"},
    {Q::PressureCurrent, 43, false, true, "pressure"},
    {Q::PressureMin, 44, false, true, "pressure_min"},
    {Q::PressureMax, 45, false, true, "pressure_max"},
    {Q::BatteryVoltage, 46, false, false, "battery_mV"},
    {Q::ChargeCycles, 51, false, false, "charge_cycles"},
    {Q::CardFree, 56, false, false, "card_free_MB"},
    {Q::CardTotal, 57, false, false, "card_total_MB"},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const std::array<QuantityInfo, kQuantityCount>& quantities() { return kQuantities; }

std::optional<double> Reading::doseRateMicroSievert() const {
    const auto rate = (*this)[Quantity::DoseRate];
    if (!rate) return std::nullopt;
    return *rate / 100.0;
}

std::optional<double> parseReplyNumber(std::string_view field, bool signedValue, bool decimalPoint) {
    std::string_view digits = field;
    if (signedValue && !digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    int points = 0, count = 0;
    for (const char c : digits) {
        if (isDigit(c)) ++count;
        else if (c == '.' && decimalPoint) ++points;
        else return std::nullopt;
    }
    if (count == 0 || points > 1) return std::nullopt;
    // from_chars knows no leading '+'; it reads '.' whatever the locale.
    if (!field.empty() && field[0] == '+') field.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

Reading readingFrom(std::string_view reply, std::chrono::system_clock::time_point time, int utcOffsetMinutes) {
    Reading reading{time, utcOffsetMinutes, {}};
    const auto fields = splitReplyFields(reply);
    for (const auto& q : kQuantities) {
        const auto index = static_cast<std::size_t>(q.field - 1);
        if (index >= fields.size()) continue;
        std::string_view text = fields[index];
        // The meter fills its fixed-size reply after the last field.
        if (q.field == kReplyFieldCount) text = text.substr(0, text.find_last_not_of(" \r\n") + 1);
        reading.values[static_cast<std::size_t>(q.quantity)] = parseReplyNumber(text, q.signedValue, q.decimalPoint);
    }
    return reading;
}

int localUtcOffsetMinutes(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local = localTime(t);
    std::tm utc = utcTime(t);
    local.tm_isdst = 0;
    utc.tm_isdst = 0;
    // Both as if UTC: the difference is the offset.
    return static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60);
}

std::string isoTime(std::chrono::system_clock::time_point time, int utcOffsetMinutes) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time) + utcOffsetMinutes * 60;
    const std::tm shifted = utcTime(t);
    char out[96];
    const int offset = (utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes) % (24 * 60);
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", shifted.tm_year + 1900,
                  shifted.tm_mon + 1, shifted.tm_mday, shifted.tm_hour, shifted.tm_min, shifted.tm_sec,
                  utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return out;
}

}  // namespace kestrion
