#pragma once
// What an alert output tells, in its words.
#include "monitor/output_words.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

inline constexpr OutputWords kAlertNotSent = {
    "notify: \"{what}\" did not reach {where} ({why}); the monitor goes on",
    {"оповещение «{what}» не дошло до {where} ({why}); мониторинг продолжается"_cp1251,
     "the alert “{what}” did not reach {where} ({why}); monitoring goes on"_cp1251}};
inline constexpr OutputWords kAlertsNotSent = {
    "notify: {count:alert:alerts} not sent", {"не отправлено оповещений: {count}"_cp1251, "alerts not sent: {count}"_cp1251}};

}  // namespace kestrion
