/*
 * Turns monitor events into alerts and posts them over HTTP. Each event goes to alerts_, which
 * returns the messages due, if any, and post queues one job per message with the courier. The
 * outcome of each job is told from inside the job, so tell_ has to accept calls from the courier's
 * thread as well as from finish.
 */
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

void NotifyOutput::judged(const RiseState& state) { post(alerts_.judged(state)); }

void NotifyOutput::checked(const HealthState& state) { post(alerts_.checked(state)); }

void NotifyOutput::finish(const FinishBound& bound) {
    // A count of zero is not reported.
    if (const std::size_t dropped = courier_.finish(bound)) {
        tell_({OutputNews::State::Failing,
               "notify: " + std::to_string(dropped) + (dropped == 1 ? " alert" : " alerts") + " not sent"});
    }
}

void NotifyOutput::post(const std::vector<Alert>& alerts) {
    for (const auto& alert : alerts) {
        // The alert is copied because the vector is a temporary of the calling method and may be
        // gone when the job runs.
        courier_.post([this, alert] {
            // A request needs a path, so a URL without one posts to "/".
            const HttpRequest request{"POST", base_.second.empty() ? "/" : base_.second, alert.message,
                                      "text/plain; charset=utf-8", {{"Title", alert.title}}};
            const auto reply = courier_.send(base_.first, request);
            // An abandoned request is neither success nor failure, so nothing is told.
            if (reply.abandoned) return;
            // The URL's path may be a private topic name, so only the server is named.
            if (!reply.error.empty() || reply.status < 200 || reply.status > 299) {
                // Reached on a transport error or a status outside 200 to 299: 204 counts as
                // delivered, 301 does not.
                std::string told = "notify: \"";
                told += alert.title;
                told += "\" did not reach " + base_.first + " (";
                told += reply.error.empty() ? "HTTP status " + std::to_string(reply.status) : reply.error;
                told += "); the monitor goes on";
                tell_({OutputNews::State::Failing, told});
            } else {
                tell_({});
            }
        });
    }
}

}  // namespace kestrion
