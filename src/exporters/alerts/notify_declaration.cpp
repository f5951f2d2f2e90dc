// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include "exporters/http_courier.h"
#include "exporters/alerts/notify_output.h"
#include "exporters/output_declaration.h"

namespace kestrion {

OutputDeclaration notifyDeclaration() {
    return {
        .name = "alerts",
        .options = {
            // A private ntfy topic is as good as a password to whoever knows it.
            {.id = "notify", .kind = OptionKind::PrivateUrl, .help = "POST alerts to this URL (an ntfy topic or a webhook)",
             .settingsKey = "notify-url", .variable = "KESTRION_NOTIFY_URL"},
            {.id = "notify-above", .kind = OptionKind::Number, .help = "Alert when the dose rate reaches this many µR/h",
             .settingsKey = "notifyAbove", .low = 0.001, .high = 1e9},
            {.id = "notify-away", .kind = OptionKind::Number,
             .help = "Alert when the meter has not answered for this many minutes (default 10)", .fallback = "10",
             .settingsKey = "notifyAway", .low = 0.001, .high = 1e6},
        },
        .check = [](const OptionValues& v, const StationRun&) {
            if (const OptionRule why = httpUrlProblem(optionValue(v, "notify")); why != OptionRule::None) {
                return OptionProblem{OptionProblem::Wrong, "notify", why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return OpenedOutput{"alerts",
                                std::make_unique<NotifyOutput>(run.device, optionNumber(optionValue(v, "notify-above")),
                                                               optionNumber(optionValue(v, "notify-away")).value_or(10),
                                                               optionValue(v, "notify"), std::move(tell)),
                                {}};
        },
        // The URL's path may be a private topic, so only the server is named.
        .destination = [](const OptionValues& v, const StationRun&) {
            return "alerts to " + splitBase(optionValue(v, "notify")).first;
        },
    };
}

}  // namespace kestrion
