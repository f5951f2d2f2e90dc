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

// Added below the cause when no port is picked or the picked one does not open: the list is
// made once, at start.
inline constexpr std::string_view kPortsFoundAtStart =
    "Порты ищутся при запуске программы: если прибор подключён позже, перезапустите её."_cp1251;

}  // namespace kestrion
