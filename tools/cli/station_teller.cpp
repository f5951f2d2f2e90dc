#include "cli/station_teller.h"

#include <utility>

#include "exporters/alerts/alerts.h"

namespace kestrion::cli {

StationTeller::StationTeller(std::string device, std::function<void(const std::string&)> tell, Clock::time_point start)
    : device_(std::move(device)), tell_(std::move(tell)), hourEnds_(start + std::chrono::hours(1)) {}

void StationTeller::tellHourIfDue(Clock::time_point now) {
    if (now < hourEnds_) return;
    // The exchange empties hour_ as its summary is taken. With a start at 10:00 and the next call
    // at 12:30, one line is told and the end moves from 11:00 past 12:00 to 13:00, keeping to
    // whole hours from the start.
    tell_("the past hour: " + std::exchange(hour_, {}).summary());
    while (hourEnds_ <= now) hourEnds_ += std::chrono::hours(1);
}

void StationTeller::taken(const Reading& reading) {
    utcOffsetMinutes_ = reading.utcOffsetMinutes;
    hour_.taken(reading);
    if (figures_.taken(reading) == SessionFigures::Change::OutageEnded) {
        tell_(device_ + ": readings are back after " + std::to_string(figures_.missedInOutage()) + " missed");
    }
}

void StationTeller::missed(const ReadingFailure& failure) {
    hour_.missed();
    // Only the miss that begins an outage is told; later ones are just counted.
    if (figures_.missed() == SessionFigures::Change::OutageBegan) {
        tell_(device_ + ": no reading: " + describeFailure(failure) + "; going on, readings resume by themselves");
    }
}

void StationTeller::riseJudged(const RiseState& state) {
    if (const auto alert = riseAlert(device_, state, utcOffsetMinutes_)) tell_(alert->message);
}

void StationTeller::healthChecked(const HealthState& state) {
    if (const auto alert = healthAlert(device_, state, utcOffsetMinutes_)) tell_(alert->message);
}

}  // namespace kestrion::cli
