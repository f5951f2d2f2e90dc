// --matrix-room: the alerts, as text messages to a Matrix room.
#include <chrono>

#include "exporters/alerts/alert_output.h"
#include "exporters/matrix/matrix_delivery.h"
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

constexpr OutputWords kNoRoomId = {"takes a room's ID, !...:server (the room's settings, Advanced)",
                                   {"нужен ID комнаты: !…:сервер (настройки комнаты, «Дополнительно»)"_cp1251,
                                    "takes a room's ID, !...:server (the room's settings, Advanced)"_cp1251}};

// It goes into a header line, where a line break would begin another header.
constexpr OutputWords kTokenNotPlain = {"takes a token of letters, digits and signs, without spaces",
                                        {"токен — буквы, цифры и знаки, без пробелов"_cp1251,
                                         "takes a token of letters, digits and signs, without spaces"_cp1251}};

// Unique to this run, so that a transaction ID is never used twice with one token.
std::string runId() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "kestrion." + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

OutputDeclaration matrixDeclaration() {
    return {
        .name = "Matrix",
        .options = withAlertLevels({
            {.id = "matrix-room", .kind = OptionKind::Text,
             .help = "Send alerts to this Matrix room, by its ID (!...:server); the token's user must be in it",
             .settingsKey = "matrixRoom", .label = {"Комната (ID):"_cp1251, "Room (ID):"_cp1251},
             .hint = {"!…:example.org"_cp1251, "!…:example.org"_cp1251}, .example = "!AbCdEf:example.org"},
            {.id = "matrix-homeserver", .kind = OptionKind::Text, .help = "The Matrix homeserver, https://HOST[:PORT]",
             .settingsKey = "matrixHomeserver", .needed = true, .label = {"Сервер Matrix:"_cp1251, "Homeserver:"_cp1251},
             .hint = {"https://matrix.example.org"_cp1251, "https://matrix.example.org"_cp1251},
             .example = "https://matrix.example.org"},
            // Whoever holds an access token is that user.
            {.id = "matrix-token", .kind = OptionKind::Secret, .help = "the Matrix user's access token", .settingsKey = "matrix-token",
             .variable = "KESTRION_MATRIX_TOKEN", .needed = true, .label = {"Токен доступа:"_cp1251, "Access token:"_cp1251}},
        }),
        .check = [](const OptionValues& v, const StationRun&) {
            if (!isMatrixRoomId(optionValue(v, "matrix-room"))) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "matrix-room", .ownRule = &kNoRoomId};
            }
            if (!isPlainToken(optionValue(v, "matrix-token"))) {
                return OptionProblem{.kind = OptionProblem::Wrong, .id = "matrix-token", .ownRule = &kTokenNotPlain};
            }
            if (const OptionRule why = httpUrlProblem(optionValue(v, "matrix-homeserver")); why != OptionRule::None) {
                return OptionProblem{OptionProblem::Wrong, "matrix-homeserver", why};
            }
            return OptionProblem{};
        },
        .open = [](const OptionValues& v, const StationRun& run, Tell tell) {
            return openAlertOutput("Matrix", v, run,
                                   matrixDelivery(optionValue(v, "matrix-homeserver"), optionValue(v, "matrix-token"),
                                                  optionValue(v, "matrix-room"), runId()),
                                   std::move(tell));
        },
        .destination = [](const OptionValues& v, const StationRun&) {
            return "alerts to the Matrix room " + optionValue(v, "matrix-room") + " on " +
                   splitBase(optionValue(v, "matrix-homeserver")).first;
        },
        .tab = "alerts",
        .tabTitle = {"Оповещения"_cp1251, "Alerts"_cp1251},
        .group = {"Оповещения в комнату Matrix"_cp1251, "Alerts to a Matrix room"_cp1251},
    };
}

}  // namespace kestrion
