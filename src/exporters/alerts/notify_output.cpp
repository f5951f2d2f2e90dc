#include "exporters/alerts/notify_output.h"

namespace kestrion {

// Minutes may be fractional: 0.5 becomes 30 seconds in the clock's own units.
NotifyOutput::NotifyOutput(const std::string& device, std::optional<double> above, double awayMinutes,
                           const std::string& url, Tell tell)
    : alerts_(device, above,
              std::chrono::duration_cast<Alerts::Clock::duration>(std::chrono::duration<double, std::ratio<60>>(awayMinutes)),
              Alerts::Clock::now()),
      base_(splitBase(url)), tell_(std::move(tell)) {}

void NotifyOutput::taken(const Reading& reading) { post(alerts_.taken(reading, Alerts::Clock::now())); }

void NotifyOutput::missed(const ReadingFailure& failure) { post(alerts_.missed(describeFailure(failure), Alerts::Clock::now())); }

void NotifyOutput::riseJudged(const RiseState& state) { post(alerts_.riseJudged(state)); }

void NotifyOutput::healthChecked(const HealthState& state) { post(alerts_.healthChecked(state)); }

void NotifyOutput::finish(const FinishBound& bound) {
    if (const std::size_t dropped = courier_.finish(bound)) {
        tell_({.state = OutputNews::State::Failing, .event = OutputNews::Event::AlertsNotSent, .count = dropped});
    }
}

void NotifyOutput::post(const std::vector<Alert>& alerts) {
    for (const auto& alert : alerts) {
        courier_.post([this, alert] {
            const HttpRequest request{"POST", base_.second.empty() ? "/" : base_.second, alert.message,
                                      "text/plain; charset=utf-8", {{"Title", alert.title}}};
            const auto reply = courier_.send(base_.first, request);
            if (reply.abandoned) return;
            // The URL's path may be a private topic name, so only the server is named.
            const bool replied = reply.failure.kind == UploadProblem::Kind::None;
            if (!replied || reply.status < 200 || reply.status > 299) {
                tell_({.state = OutputNews::State::Failing,
                       .event = OutputNews::Event::AlertNotSent,
                       .where = base_.first,
                       .what = alert.title,
                       .problem = replied ? UploadProblem{.kind = UploadProblem::Kind::Status, .status = reply.status}
                                          : reply.failure});
            } else {
                tell_({});
            }
        });
    }
}

}  // namespace kestrion
