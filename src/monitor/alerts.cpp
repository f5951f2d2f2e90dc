#include "monitor/alerts.h"

#include "monitor/number_format.h"

namespace kestrion {
namespace {

std::string number(double value) { return formatNumber(value, 2); }

// Seconds below two minutes, then minutes rounded to the nearest: 119 s stays as it is, 149 s
// gives (149 + 30) / 60 = 2 min and 150 s gives 3 min.
std::string lasting(Alerts::Clock::duration span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    return seconds < 120 ? std::to_string(seconds) + " s" : std::to_string((seconds + 30) / 60) + " min";
}

// A reading without a dose rate still gives a phrase with its time, so the sentences built around
// it stay whole.
std::string doseAt(const Reading& reading) {
    const auto dose = reading[Quantity::DoseRate];
    const std::string when = isoTime(reading.time, reading.utcOffsetMinutes);
    return dose ? number(*dose) + " \u00b5R/h at " + when : "a reading at " + when;
}

std::string perMinute(double pulses) { return formatNumber(pulses, 1) + " CPM"; }

}  // namespace

// Until the first reading, silence counts from `start`, so a meter that never answers is also told
// once `away` has passed.
Alerts::Alerts(std::string device, std::optional<double> above, Clock::duration away, Clock::time_point start)
    : device_(std::move(device)), away_(away), lastAnswer_(start) {
    level_.setThreshold(above);
}

std::vector<Alert> Alerts::taken(const Reading& reading, Clock::time_point now) {
    std::vector<Alert> alerts;
    // This has to run before lastAnswer_ is overwritten, since the length of the silence is taken
    // from its old value. The same reading can add a level alert after this one.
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
        // The division by 100 turns µR into µSv: 25 µR/h is also shown as 0.25 µSv/h.
        alerts.push_back({"Kestrion: dose rate " + number(*dose) + " uR/h",
                          device_ + ": " + number(*dose) + " \u00b5R/h (" + number(*dose / 100) + " \u00b5Sv/h) at " +
                              isoTime(reading.time, reading.utcOffsetMinutes) + ", at or above the alert level of " +
                              number(*level_.threshold()) + " \u00b5R/h."});
    }
    return alerts;
}

std::vector<Alert> Alerts::missed(const std::string& cause, Clock::time_point now) {
    // A silence of exactly away_ is already told. After that toldAway_ keeps further misses quiet
    // until taken() clears it.
    if (toldAway_ || now - lastAnswer_ < away_) return {};
    toldAway_ = true;
    const std::string last = lastReading_ ? "Last: " + doseAt(*lastReading_) + "." : "No reading since the monitor started.";
    return {{"Kestrion: the meter does not answer",
             device_ + " has not answered for " + lasting(now - lastAnswer_) + " (" + cause + "). " + last}};
}

std::vector<Alert> Alerts::judged(const RiseState& state) {
    if (state.news == RiseDetector::News::None || !state.rise) return {};
    const Rise& r = *state.rise;
    const int offset = lastReading_ ? lastReading_->utcOffsetMinutes : 0;
    const auto at = [offset](std::int64_t seconds) {
        return isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)), offset);
    };
    if (state.news == RiseDetector::News::Began) {
        return {{"Kestrion: the count rate has risen",
                 device_ + ": the count rate rose to " + perMinute(r.levelPerMinute) + " from its baseline of " +
                     perMinute(r.baselinePerMinute) + " (+" + formatNumber(r.percentAbove(), 0) + " %, " + formatNumber(r.sigmas, 1) +
                     " sigma beyond chance), from about " + at(r.began) + "."}};
    }
    return {{"Kestrion: the count rate is back",
             device_ + ": the count rate is back near its baseline of " + perMinute(r.baselinePerMinute) + " from about " +
                 at(r.ended.value_or(r.told)) + ", after a rise to " + perMinute(r.levelPerMinute) + " from " + at(r.began) +
                 "."}};
}

}  // namespace kestrion
