#pragma once
// An alert as a Telegram bot sends it: the Bot API's sendMessage, its token in the path.
#include <string>

#include "exporters/alerts/alert_output.h"

namespace kestrion {

inline constexpr const char* kTelegramServer = "https://api.telegram.org";

// `server`: the Bot API's, or a stand-in's, with any path of it. `chat`: a chat's number or
// a channel's @name.
AlertDelivery telegramDelivery(const std::string& server, const std::string& token, const std::string& chat);

// Whether `chat` names a chat as sendMessage takes it: -?digits, or @ and 5 to 32 letters,
// digits and underscores.
bool isTelegramChat(const std::string& chat);

}  // namespace kestrion
