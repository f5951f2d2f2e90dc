#include "exporters/alerts/alert_output.h"
#include "exporters/alerts/alert_words.h"

#include "protocol/cp1251_text.h"

namespace kestrion {

AlertOutput::AlertOutput(const std::string& device, std::optional<double> above, double awayMinutes, AlertDelivery delivery,
                         Tell tell)
    : alerts_(device, above,
              std::chrono::duration_cast<Alerts::Clock::duration>(std::chrono::duration<double, std::ratio<60>>(awayMinutes)),
              Alerts::Clock::now()),
      delivery_(std::move(delivery)), tell_(std::move(tell)) {}

void AlertOutput::taken(const Reading& reading) { post(alerts_.taken(reading, Alerts::Clock::now())); }

void AlertOutput::missed(const ReadingFailure& failure) { post(alerts_.missed(describeFailure(failure), Alerts::Clock::now())); }

void AlertOutput::riseJudged(const RiseState& state) { post(alerts_.riseJudged(state)); }

void AlertOutput::healthChecked(const HealthState& state) { post(alerts_.healthChecked(state)); }

void AlertOutput::finish(const FinishBound& bound) {
    if (const std::size_t dropped = courier_.finish(bound)) {
        tell_({.state = OutputNews::State::Failing, .words = &kAlertsNotSent, .count = dropped});
    }
}

void AlertOutput::post(const std::vector<Alert>& alerts) {
    for (const auto& alert : alerts) {
        courier_.post([this, alert] {
            const auto reply = courier_.send(delivery_.base, delivery_.request(alert));
            if (reply.abandoned) return;
            // Only the server is named: a path may hold a private topic or a bot's token.
            const bool replied = reply.failure.kind == UploadProblem::Kind::None;
            if (!replied || reply.status < 200 || reply.status > 299) {
                tell_({.state = OutputNews::State::Failing,
                       .words = &kAlertNotSent,
                       .where = delivery_.base,
                       .what = alert.title,
                       .problem = replied ? UploadProblem{.kind = UploadProblem::Kind::Status, .status = reply.status}
                                          : reply.failure});
            } else {
                tell_({});
            }
        });
    }
}

std::vector<OutputOption> withAlertLevels(std::vector<OutputOption> own) {
    const OutputOption levels[] = {
        {.id = "notify-above", .kind = OptionKind::Number, .help = "Alert when the dose rate reaches this many µR/h",
         .settingsKey = "notifyAbove", .low = 0.001, .high = 1e9, .label = {"Фон от, мкР/ч:"_cp1251, "Dose rate from, µR/h:"_cp1251},
         .hint = {"без оповещения о фоне"_cp1251, "no dose-rate alert"_cp1251}, .example = "60"},
        {.id = "notify-away", .kind = OptionKind::Number,
         .help = "Alert when the meter has not answered for this many minutes (default 10)", .fallback = "10",
         .settingsKey = "notifyAway", .low = 0.001, .high = 1e6,
         .label = {"Прибор молчит дольше, мин:"_cp1251, "Meter silent for longer than, min:"_cp1251}, .example = "15"},
    };
    own.insert(own.end(), std::begin(levels), std::end(levels));
    return own;
}

OpenedOutput openAlertOutput(const std::string& name, const OptionValues& values, const StationRun& run,
                             AlertDelivery delivery, Tell tell) {
    return {name,
            std::make_unique<AlertOutput>(run.device, optionNumber(optionValue(values, "notify-above")),
                                          optionNumber(optionValue(values, "notify-away")).value_or(10), std::move(delivery),
                                          std::move(tell)),
            {}};
}

}  // namespace kestrion
