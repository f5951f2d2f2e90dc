#include "exporters/alerts/alerts.h"

#include <cmath>

#include "monitor/number_format.h"

namespace kestrion {
namespace {

std::string number(double value) { return formatNumber(value, 2); }

std::string lasting(Alerts::Clock::duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    return seconds < 120 ? std::to_string(seconds) + " s" : std::to_string((seconds + 30) / 60) + " min";
}

std::string doseAt(const Reading& reading) {
    const auto dose = reading[Quantity::DoseRate];
    const std::string when = isoTime(reading.time, reading.utcOffsetMinutes);
    return dose ? number(*dose) + " \u00b5R/h at " + when : "a reading at " + when;
}

std::string perMinute(double pulses) { return formatNumber(pulses, 1) + " CPM"; }

// " The meter's sensors: pressure -3.2 mmHg in the 3 h before, ...", where they were read.
std::string climateText(const RiseClimate& climate) {
    const std::string words = climateWords(climate);
    return words.empty() ? words : " The meter's sensors: " + words + ".";
}

std::string at(std::int64_t seconds, int utcOffsetMinutes) {
    return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), utcOffsetMinutes);
}

std::string clockOffset(double seconds) {
    return formatNumber(std::abs(seconds), 0) + " s " + (seconds < 0 ? "behind" : "ahead of");
}

}  // namespace

std::optional<Alert> riseAlert(const std::string& device, const RiseState& state, int utcOffsetMinutes) {
    if (state.news == RiseDetector::News::None || !state.rise) return std::nullopt;
    const Rise& r = *state.rise;
    if (state.news == RiseDetector::News::Began) {
        return Alert{"Kestrion: the count rate has risen",
                     device + ": the count rate rose to " + perMinute(r.levelPerMinute) + " from its baseline of " +
                         perMinute(r.baselinePerMinute) + " (+" + formatNumber(r.percentAbove(), 0) + " %, " +
                         formatNumber(r.sigmas, 1) + " sigma beyond chance), from about " +
                         at(r.began, utcOffsetMinutes) + "." + climateText(r.climate)};
    }
    if (state.news == RiseDetector::News::Moved) {
        return Alert{"Kestrion: the background has moved",
                     device + ": the background has moved from " + perMinute(r.baselinePerMinute) + " to " +
                         perMinute(r.levelPerMinute) + " since about " + at(r.began, utcOffsetMinutes) +
                         "; this is its baseline now, and rises are told above it."};
    }
    if (r.away) {
        return Alert{"Kestrion: a rise ended unknown",
                     device + ": the meter went away from about " + at(*r.ended, utcOffsetMinutes) +
                         " during a rise of the count rate to " + perMinute(r.levelPerMinute) + " from " +
                         at(r.began, utcOffsetMinutes) + "; whether it came back is not known."};
    }
    return Alert{"Kestrion: the count rate is back",
                 device + ": the count rate is back near its baseline of " + perMinute(r.baselinePerMinute) +
                     " from about " + at(r.ended.value_or(r.told), utcOffsetMinutes) + ", after a rise to " +
                     perMinute(r.levelPerMinute) + " from " + at(r.began, utcOffsetMinutes) + "."};
}

std::optional<Alert> healthAlert(const std::string& device, const HealthState& state, int utcOffsetMinutes) {
    using News = HealthState::News;
    const std::string offset = state.clockOffsetSeconds ? clockOffset(*state.clockOffsetSeconds) : "";
    switch (state.news) {
    case News::None:
        return std::nullopt;
    case News::ProblemBegan:
        if (state.problem == MeterProblem::CounterWentBack) {
            return Alert{"Kestrion: the meter's pulse counter went back",
                         device + ": its total pulse counter went back at " + at(state.problemSince, utcOffsetMinutes) +
                             "; was the meter reset?"};
        }
        return Alert{"Kestrion: the meter counts no pulses",
                     device + " answers but has counted no new pulse since " +
                         at(state.problemSince, utcOffsetMinutes) + ": is its tube working?"};
    case News::ProblemEnded:
        return Alert{"Kestrion: the meter counts again", device + " counts pulses again."};
    case News::ClockOff:
        return Alert{"Kestrion: the meter's clock is off",
                     device + ": its clock is " + offset + " the PC's (kestrion-cli clock sync sets it)."};
    case News::ClockBack:
        return Alert{"Kestrion: the meter's clock is right", device + ": its clock is " + offset + " the PC's."};
    case News::ClockSet:
        return Alert{"Kestrion: the meter's clock was set",
                     device + ": its clock was " + offset + " the PC's, and was set to the PC's."};
    }
    return std::nullopt;
}

Alerts::Alerts(std::string device, std::optional<double> above, Clock::duration away, Clock::time_point start)
    : device_(std::move(device)), away_(away), lastAnswer_(start) {
    level_.setThreshold(above);
}

std::vector<Alert> Alerts::taken(const Reading& reading, Clock::time_point now) {
    std::vector<Alert> alerts;
    if (toldAway_) {
        alerts.push_back({"Kestrion: the meter answers again", device_ + " answers again after " +
                                                                   lasting(now - lastAnswer_) +
                                                                   " without readings: " + doseAt(reading) + "."});
        toldAway_ = false;
    }
    lastAnswer_ = now;
    lastReading_ = reading;
    const auto dose = reading[Quantity::DoseRate];
    if (level_.rises(dose)) {
        alerts.push_back({"Kestrion: dose rate " + number(*dose) + " uR/h",
                          device_ + ": " + number(*dose) + " \u00b5R/h (" + number(*dose / 100) + " \u00b5Sv/h) at " +
                              isoTime(reading.time, reading.utcOffsetMinutes) + ", at or above the alert level of " +
                              number(*level_.threshold()) + " \u00b5R/h."});
    }
    return alerts;
}

std::vector<Alert> Alerts::missed(const std::string& cause, Clock::time_point now) {
    if (toldAway_ || now - lastAnswer_ < away_) return {};
    toldAway_ = true;
    const std::string last = lastReading_ ? "Last: " + doseAt(*lastReading_) + "." : "No reading since the monitor started.";
    return {{"Kestrion: the meter does not answer",
             device_ + " has not answered for " + lasting(now - lastAnswer_) + " (" + cause + "). " + last}};
}

std::vector<Alert> Alerts::riseJudged(const RiseState& state) {
    const auto alert = riseAlert(device_, state, lastReading_ ? lastReading_->utcOffsetMinutes : 0);
    if (!alert) return {};
    return {*alert};
}

std::vector<Alert> Alerts::healthChecked(const HealthState& state) {
    using News = HealthState::News;
    if (state.news == News::ClockBack || state.news == News::ClockSet) return {};
    const auto alert = healthAlert(device_, state, lastReading_ ? lastReading_->utcOffsetMinutes : 0);
    if (!alert) return {};
    return {*alert};
}

}  // namespace kestrion
