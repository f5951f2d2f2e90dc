#include "exporters/metrics/metrics_text.h"

#include <chrono>
#include <vector>

#include "monitor/number_format.h"
#include "monitor/station/session_figures.h"

namespace kestrion {
namespace {

using Q = Quantity;

struct Metric {
    std::string_view name;
    std::string_view help;
    std::vector<std::pair<Q, std::string_view>> samples;  // quantity and its label, if any
    double scale = 1;
};

// Names end in their unit; variants of one quantity are labels.
const std::vector<Metric>& metrics() {
    static const std::vector<Metric> all = {
        {"kestrion_dose_rate_microroentgen_per_hour", "Background dose rate.", {{Q::DoseRate, ""}}},
        {"kestrion_pulses_per_minute", "Pulses counted per minute.", {{Q::PulsesPerMinute, ""}}},
        {"kestrion_background_microroentgen_per_hour", "Background figures the meter keeps.",
         {{Q::MaxBackground, "max"}, {Q::MeanLastMinute, "mean_last_minute"}, {Q::MeanLogPeriod, "mean_log_period"},
          {Q::MaxLogPeriod, "max_log_period"}}},
        {"kestrion_pulses", "Pulses registered by the meter.", {{Q::TotalPulses, "total"}, {Q::SessionPulses, "session"}}},
        {"kestrion_temperature_celsius", "Temperature.",
         {{Q::TemperatureCurrent, "current"}, {Q::TemperatureMin, "min"}, {Q::TemperatureMax, "max"}}},
        {"kestrion_pressure", "Air pressure in the meter's own unit.",
         {{Q::PressureCurrent, "current"}, {Q::PressureMin, "min"}, {Q::PressureMax, "max"}}},
        {"kestrion_battery_volts", "Battery voltage.", {{Q::BatteryVoltage, ""}}, 0.001},
        {"kestrion_charge_cycles", "Charge cycles of the battery.", {{Q::ChargeCycles, ""}}},
        {"kestrion_card_bytes", "Memory card space.", {{Q::CardFree, "free"}, {Q::CardTotal, "total"}}, 1024.0 * 1024.0},
    };
    return all;
}

void header(std::string& out, std::string_view name, std::string_view help, std::string_view type) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void sample(std::string& out, std::string_view name, std::string_view label, double value) {
    out.append(name);
    if (!label.empty()) out.append("{kind=\"").append(label).append("\"}");
    out.append(" ").append(formatNumber(value, 6)).append("\n");
}

}  // namespace

std::string metricsText(const MonitorState& state) {
    std::string out;
    if (state.lastGood) {
        const Reading& r = *state.lastGood;
        for (const auto& m : metrics()) {
            bool any = false;
            for (const auto& [q, label] : m.samples) any = any || r[q].has_value();
            if (!any) continue;  // a missing value is left out, never shown as 0
            header(out, m.name, m.help, "gauge");
            for (const auto& [q, label] : m.samples) {
                if (const auto v = r[q]) sample(out, m.name, label, *v * m.scale);
            }
        }
        if (const auto sv = r.doseRateMicroSievert()) {
            header(out, "kestrion_dose_rate_microsievert_per_hour",
                   "Background dose rate by the approximation 100 microroentgen/h = 1 microsievert/h.", "gauge");
            sample(out, "kestrion_dose_rate_microsievert_per_hour", "", *sv);
        }
        if (r.alarmThreshold) {
            header(out, "kestrion_alarm_threshold_microroentgen_per_hour", "The meter's own alarm threshold.", "gauge");
            sample(out, "kestrion_alarm_threshold_microroentgen_per_hour", "", *r.alarmThreshold);
        }
        if (r.clockOffsetSeconds) {
            header(out, "kestrion_clock_offset_seconds", "The meter's clock minus the PC's.", "gauge");
            sample(out, "kestrion_clock_offset_seconds", "", *r.clockOffsetSeconds);
        }
        header(out, "kestrion_meter_problem",
               "1 while the meter answers but something is wrong with it: no new pulses, or its counter went back.",
               "gauge");
        for (const auto problem : {MeterProblem::NoPulses, MeterProblem::CounterWentBack}) {
            sample(out, "kestrion_meter_problem", problemName(problem), state.health.problem == problem ? 1 : 0);
        }
        header(out, "kestrion_last_reading_timestamp_seconds", "When the latest successful reading was taken.", "gauge");
        sample(out, "kestrion_last_reading_timestamp_seconds", "",
               std::chrono::duration<double>(r.time.time_since_epoch()).count());
    }
    if (const auto baseline = state.rises.baselinePerMinute) {
        header(out, "kestrion_baseline_pulses_per_minute",
               "The count rate of the last day outside rises, against which a rise is judged.", "gauge");
        sample(out, "kestrion_baseline_pulses_per_minute", "", *baseline);
        header(out, "kestrion_rise", "1 while the count rate has risen beyond chance over its baseline, else 0.", "gauge");
        sample(out, "kestrion_rise", "", state.rises.rising ? 1 : 0);
    }
    if (state.rises.rising) {
        const Rise& r = *state.rises.rise;
        header(out, "kestrion_rise_pulses_per_minute", "The count rate since the rise began.", "gauge");
        sample(out, "kestrion_rise_pulses_per_minute", "", r.levelPerMinute);
        header(out, "kestrion_rise_sigmas", "How far the rise is beyond chance, in standard deviations.", "gauge");
        sample(out, "kestrion_rise_sigmas", "", r.sigmas);
        header(out, "kestrion_rise_start_timestamp_seconds", "Where the rise most likely began.", "gauge");
        sample(out, "kestrion_rise_start_timestamp_seconds", "", static_cast<double>(r.began));
    }
    header(out, "kestrion_up", "1 when the latest reading succeeded, else 0.", "gauge");
    sample(out, "kestrion_up", "", state.up ? 1 : 0);
    header(out, "kestrion_readings_total", "Readings attempted.", "counter");
    sample(out, "kestrion_readings_total", "", static_cast<double>(state.attempts));
    header(out, "kestrion_failed_readings_total", "Readings that brought no complete status reply.", "counter");
    sample(out, "kestrion_failed_readings_total", "", static_cast<double>(state.failures));
    return out;
}

}  // namespace kestrion
