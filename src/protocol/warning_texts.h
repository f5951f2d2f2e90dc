#pragma once
// The texts of the "Внимание!" box, kept free of Qt so the command line prints the same words.
#include <string_view>

#include "protocol/cp1251_text.h"

namespace kestrion {

inline constexpr std::string_view kWarningTitle = "Внимание!"_cp1251;

// Shown when a refresh brings back no complete status reply.
inline constexpr std::string_view kConnectionWarning =
    "Не удалось подключиться к устройству.\r\n"
    "Проверьте \r\n"
    "- правильность настроек\r\n"
    "- надежность подключения \r\n"
    "- исправность оборудования"_cp1251;

}  // namespace kestrion
