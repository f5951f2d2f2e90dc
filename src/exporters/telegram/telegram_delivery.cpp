#include "exporters/telegram/telegram_delivery.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace kestrion {
namespace {

// A token is digits, ':' and letters; anything else is escaped, so that no byte of it can
// reach another path or a query of the server.
std::string pathSafe(const std::string& token) {
    std::string safe;
    for (const char c : token) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-') safe += c;
        else safe += urlEncoded(std::string(1, c));
    }
    return safe;
}

}  // namespace

AlertDelivery telegramDelivery(const std::string& server, const std::string& token, const std::string& chat) {
    const auto [base, path] = splitBase(server);
    return {base, [target = path + "/bot" + pathSafe(token) + "/sendMessage", chat](const Alert& alert) {
                const nlohmann::json body = {{"chat_id", chat}, {"text", alert.title + "\n\n" + alert.message}};
                return HttpRequest{"POST", target, body.dump(), "application/json", {}};
            }};
}

bool isTelegramChat(const std::string& chat) {
    const auto all = [&chat](std::size_t from, auto test) {
        return from < chat.size() && std::all_of(chat.begin() + static_cast<std::ptrdiff_t>(from), chat.end(), test);
    };
    if (!chat.empty() && chat[0] == '@') {
        return chat.size() >= 6 && chat.size() <= 33 &&
               all(1, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
    }
    return all(chat[0] == '-' ? 1 : 0, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace kestrion
