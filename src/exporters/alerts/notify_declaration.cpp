// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include "exporters/http_courier.h"
#include "exporters/alerts/notify_output.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

OutputDeclaration notifyDeclaration() {
    return {
        .name = "alerts",
        .options = {
            // A private ntfy topic is as good as a password to whoever knows it.
            {.id = "notify", .kind = OptionKind::PrivateUrl, .help = "POST alerts to this URL (an ntfy topic or a webhook)",
             .settingsKey = "notify-url", .variable = "KESTRION_NOTIFY_URL",
             .label = {"Адрес (тема ntfy, веб-хук):"_cp1251, "Address (ntfy topic, web hook):"_cp1251}},
            {.id = "notify-above", .kind = OptionKind::Number, .help = "Alert when the dose rate reaches this many µR/h",
             .settingsKey = "notifyAbove", .low = 0.001, .high = 1e9,
             .label = {"Фон от, мкР/ч:"_cp1251, "Dose rate from, µR/h:"_cp1251}, .hint = {"без оповещения о фоне"_cp1251, "no dose-rate alert"_cp1251}},
            {.id = "notify-away", .kind = OptionKind::Number,
             .help = "Alert when the meter has not answered for this many minutes (default 10)", .fallback = "10",
             .settingsKey = "notifyAway", .low = 0.001, .high = 1e6,
             .label = {"Прибор молчит дольше, мин:"_cp1251, "Meter silent for longer than, min:"_cp1251}},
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
        .tab = "alerts",
        .tabTitle = {"Оповещения"_cp1251, "Alerts"_cp1251},
        .group = {"Оповещения через ntfy или веб-хук"_cp1251, "Alerts through ntfy or a web hook"_cp1251},
        .shownName = {"Оповещения"_cp1251, "Alerts"_cp1251},
    };
}

}  // namespace kestrion
