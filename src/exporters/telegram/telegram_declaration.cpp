// --telegram-chat: the alerts, sent by a Telegram bot to a chat, a group or a channel.
#include "exporters/alerts/alert_output.h"
#include "exporters/output_declaration.h"
#include "exporters/telegram/telegram_delivery.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

constexpr OutputWords kNoChat = {"takes a chat's number or a channel's @name",
                                {"нужен номер чата или @имя канала"_cp1251, "takes a chat's number or a channel's @name"_cp1251}};

std::string serverOf(const OptionValues& v) {
    const std::string& server = optionValue(v, "telegram-url");
    return server.empty() ? kTelegramServer : server;
}

}  // namespace

OutputDeclaration telegramDeclaration() {
    return {
        .name = "Telegram",
        .options = withAlertLevels({
            {.id = "telegram-chat", .kind = OptionKind::Text,
             .help = "Send alerts to this Telegram chat: its number, or a channel's @name (the bot must be in it)",
             .settingsKey = "telegramChat", .label = {"Чат (номер или @канал):"_cp1251, "Chat (number or @channel):"_cp1251},
             .example = "@my_meter"},
            // The token is the bot itself to whoever holds it.
            {.id = "telegram-token", .kind = OptionKind::Secret, .help = "the Telegram bot's token", .settingsKey = "telegram-token",
             .variable = "KESTRION_TELEGRAM_TOKEN", .needed = true, .label = {"Токен бота:"_cp1251, "Bot token:"_cp1251}},
            {.id = "telegram-url", .kind = OptionKind::Text,
             .help = "Send through this server instead of https://api.telegram.org (a proxy, a test)", .settingsKey = "telegramUrl",
             .label = {"Сервер:"_cp1251, "Server:"_cp1251}, .hint = {kTelegramServer, kTelegramServer},
             .example = "http://127.0.0.1:8081"},
        }),
        .check = [](const OptionValues& v, const StationRun&) {
            if (!isTelegramChat(optionValue(v, "telegram-chat"))) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "telegram-chat", .ownRule = &kNoChat};
            }
            if (const std::string& server = optionValue(v, "telegram-url"); !server.empty()) {
                if (const OptionRule why = httpUrlProblem(server); why != OptionRule::None) {
                    return OptionProblem{OptionProblem::Wrong, "telegram-url", why};
                }
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return openAlertOutput(
                "Telegram", v, run,
                telegramDelivery(serverOf(v), optionValue(v, "telegram-token"), optionValue(v, "telegram-chat")),
                std::move(tell));
        },
        // Never the token, which is in the request's path.
        .destination = [](const OptionValues& v, const StationRun&) {
            return "alerts to the Telegram chat " + optionValue(v, "telegram-chat") + " through " + splitBase(serverOf(v)).first;
        },
        .tab = "alerts",
        .tabTitle = {"Оповещения"_cp1251, "Alerts"_cp1251},
        .group = {"Оповещения в Telegram"_cp1251, "Alerts to Telegram"_cp1251},
    };
}

}  // namespace kestrion
