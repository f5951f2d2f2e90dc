// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include "exporters/alerts/alert_output.h"
#include "exporters/http_courier.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

// A POST of the message, its title in ntfy's header (any webhook may ignore it).
AlertDelivery posted(const std::string& url) {
    auto [base, path] = splitBase(url);
    return {base, [path = path.empty() ? std::string("/") : path](const Alert& alert) {
                return HttpRequest{"POST", path, alert.message, "text/plain; charset=utf-8", {{"Title", alert.title}}};
            }};
}

}  // namespace

OutputDeclaration notifyDeclaration() {
    return {
        .name = "alerts",
        .options = withAlertLevels({
            // A private ntfy topic is as good as a password to whoever knows it.
            {.id = "notify", .kind = OptionKind::PrivateUrl, .help = "POST alerts to this URL (an ntfy topic or a webhook)",
             .settingsKey = "notify-url", .variable = "KESTRION_NOTIFY_URL",
             .label = {"Адрес (тема ntfy, веб-хук):"_cp1251, "Address (ntfy topic, web hook):"_cp1251},
             .example = "https://ntfy.sh/my-private-topic"},
        }),
        .check = [](const OptionValues& v, const StationRun&) {
            if (const OptionRule why = httpUrlProblem(optionValue(v, "notify")); why != OptionRule::None) {
                return OptionProblem{OptionProblem::Wrong, "notify", why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return openAlertOutput("alerts", v, run, posted(optionValue(v, "notify")), std::move(tell));
        },
        // The URL's path may be a private topic, so only the server is named.
        .destination = [](const OptionValues& v, const StationRun&) {
            return "alerts to " + splitBase(optionValue(v, "notify")).first;
        },
        .tab = "alerts",
        .tabTitle = {"Оповещения"_cp1251, "Alerts"_cp1251},
        .group = {"Оповещения через ntfy или веб-хук"_cp1251, "Alerts through ntfy or a web hook"_cp1251},
        .shownName = {"Оповещения"_cp1251, "Alerts"_cp1251},
    };
}

}  // namespace kestrion
