#include "exporters/matrix/matrix_delivery.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kestrion {

AlertDelivery matrixDelivery(const std::string& homeserver, const std::string& token, const std::string& room,
                             const std::string& runId) {
    const auto [base, path] = splitBase(homeserver);
    const std::string send = path + "/_matrix/client/v3/rooms/" + urlEncoded(room) + "/send/m.room.message/";
    return {base, [send, token, runId, sent = 0](const Alert& alert) mutable {
                const nlohmann::json body = {{"msgtype", "m.text"}, {"body", alert.title + "\n\n" + alert.message}};
                return HttpRequest{"PUT", send + urlEncoded(runId + "." + std::to_string(++sent)), body.dump(),
                                   "application/json", {{"Authorization", "Bearer " + token}}};
            }};
}

bool isPlainToken(const std::string& token) {
    return std::all_of(token.begin(), token.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

bool isMatrixRoomId(const std::string& room) {
    const auto colon = room.find(':');
    const bool plain = std::none_of(room.begin(), room.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    return plain && room.size() > 3 && room[0] == '!' && colon != std::string::npos && colon > 1 && colon + 1 < room.size();
}

}  // namespace kestrion
