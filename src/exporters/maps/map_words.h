#pragma once
// What the uploads to the maps say, in their words: their news, what the maps' replies mean,
// and the rules of their options.
#include "monitor/output_words.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

inline constexpr OutputWords kUploadsNotSent = {
    "{count:upload to:uploads to} {where} not sent",
    {"не отправлено на {where}: {count}"_cp1251, "uploads to {where} not sent: {count}"_cp1251}};
inline constexpr OutputWords kUploadsWork = {
    "uploads to {where} work: the first period was taken",
    {"отправка на {where} работает: первый период принят"_cp1251, "uploads to {where} work: the first period was taken"_cp1251}};
inline constexpr OutputWords kUploadWorksAgain = {
    "upload to {where} works again", {"отправка на {where} снова работает"_cp1251, "upload to {where} works again"_cp1251}};
inline constexpr OutputWords kUploadFailed = {
    "upload to {where} failed: {why}; tried again at the next period",
    {"отправка на {where} не удалась: {why}; новая попытка в следующий период"_cp1251,
     "upload to {where} failed: {why}; tried again at the next period"_cp1251}};
inline constexpr OutputWords kUploadPaused = {
    "upload to {where} failed: {why}; {count} failures in a row, so {where} is paused for {periods} periods",
    {"отправка на {where} не удалась: {why}; сбоев подряд: {count}, отправка приостановлена на {periods} периодов"_cp1251,
     "upload to {where} failed: {why}; {count} failures in a row, so it is paused for {periods} periods"_cp1251}};
inline constexpr OutputWords kUploadRefused = {
    "{where} refused the upload: {why}; no more uploads to {where} in this run, the monitor goes on",
    {"{where} не принимает показания: {why}; в этом запуске отправок больше не будет"_cp1251,
     "{where} refused the upload: {why}; no more uploads in this run"_cp1251}};

// Replies that refuse: trying again will not mend them.
inline constexpr OutputWords kLoginRefused = {
    "the login was refused ({said}): check --radmon-user and the password; the account is made at radmon.org first",
    {"вход отклонён ({said}): проверьте пользователя и пароль radmon.org на вкладке «Карты»; учётную запись заводят на radmon.org"_cp1251,
     "the login was refused ({said}): check radmon.org's user and password on the “Maps” tab; the account is made at radmon.org"_cp1251}};
inline constexpr OutputWords kAccountUnknown = {
    "the account is unknown (ERR1): check --gmcmap-account, the Account ID that gmcmap.com shows after registering",
    {"учётная запись неизвестна (ERR1): проверьте Account ID на вкладке «Карты»"_cp1251,
     "the account is unknown (ERR1): check the Account ID on the “Maps” tab"_cp1251}};
inline constexpr OutputWords kCounterUnknown = {
    "the counter is unknown (ERR2): check --gmcmap-counter, the Geiger Counter ID registered under the account at gmcmap.com",
    {"счётчик неизвестен (ERR2): проверьте Geiger Counter ID на вкладке «Карты»"_cp1251,
     "the counter is unknown (ERR2): check the Geiger Counter ID on the “Maps” tab"_cp1251}};
inline constexpr OutputWords kKeyRefused = {
    "the API key was refused (HTTP {status}): check --safecast-key-file or KESTRION_SAFECAST_KEY; the key comes with an "
    "account at api.safecast.org",
    {"API-ключ отклонён (HTTP {status}): проверьте ключ Safecast на вкладке «Карты»"_cp1251,
     "the API key was refused (HTTP {status}): check Safecast's key on the “Maps” tab"_cp1251}};
inline constexpr OutputWords kFieldsRejected = {
    "fields were rejected ({said}): check --latitude, --longitude and --safecast-device-id",
    {"поля отклонены ({said}): проверьте широту, долготу и ID устройства на вкладке «Карты»"_cp1251,
     "fields were rejected ({said}): check the latitude, the longitude and the device ID on the “Maps” tab"_cp1251}};

// The rules of their options' values.
inline constexpr OutputWords kMirrorQuery = {
    "takes no query: the service's own is added",
    {"без запроса (?): запрос службы добавляется сам"_cp1251, "takes no query (?): the service’s own is added"_cp1251}};
inline constexpr OutputWords kUploadTooOften = {"is at least 30 seconds (shorter only with --count)",
                                                {"не меньше 30 секунд"_cp1251, "is at least 30 seconds"_cp1251}};

}  // namespace kestrion
