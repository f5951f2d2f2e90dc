#pragma once
// What the InfluxDB output says, in its words: its news, what InfluxDB's replies mean, and
// the rules of its options.
#include "monitor/output_words.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

inline constexpr OutputWords kInfluxWriting = {"influx: writing to {where}{dropped}",
                                               {"запись в {where} идёт{dropped}"_cp1251, "writing to {where}{dropped}"_cp1251}};
inline constexpr OutputWords kInfluxWritingAgain = {
    "influx: writing to {where} again{dropped}",
    {"запись в {where} снова идёт{dropped}"_cp1251, "writing to {where} again{dropped}"_cp1251}};
inline constexpr OutputWords kInfluxAway = {
    "influx: cannot write to {where} ({why}); readings go on, and the newest {count} wait to be written",
    {"не удаётся записать в {where} ({why}); опрос продолжается, последние {count} показаний ждут записи"_cp1251,
     "cannot write to {where} ({why}); reading goes on, and the newest {count} readings wait to be written"_cp1251}};
inline constexpr OutputWords kInfluxRefused = {
    "influx: {where} refused the points ({why})", {"{where} не принимает точки ({why})"_cp1251, "{where} refused the points ({why})"_cp1251}};
inline constexpr OutputWords kInfluxNotWritten = {
    "influx: {count:reading:readings} not written to {where}",
    {"не записано в {where} показаний: {count}"_cp1251, "readings not written to {where}: {count}"_cp1251}};
inline constexpr OutputWords kInfluxCaughtUp = {
    "influx: {count:reading:readings} caught up from {what} to {where}",
    {"в {where} дописано показаний из записи {what}: {count}"_cp1251,
     "readings caught up from the recording {what} to {where}: {count}"_cp1251}};

// Replies: one worth another try, and refusals.
inline constexpr OutputWords kInfluxBusy = {"{code}", {"{code}"_cp1251, "{code}"_cp1251}};
inline constexpr OutputWords kInfluxTokenRefused = {
    "{code}; check the token (--influx-token-file or KESTRION_INFLUX_TOKEN) and that it may write there",
    {"{code}; проверьте токен InfluxDB и его право писать туда"_cp1251, "{code}; check the InfluxDB token and that it may write there"_cp1251}};
inline constexpr OutputWords kInfluxNoSuchPlace = {
    "{code}; check db= or org= and bucket= in the URL, and that the database or bucket exists",
    {"{code}; проверьте db= или org= и bucket= в адресе записи и что такая база есть"_cp1251,
     "{code}; check db= or org= and bucket= in the write address, and that the database exists"_cp1251}};
inline constexpr OutputWords kInfluxPointsRefused = {
    "{code}; the server does not take these points",
    {"{code}; сервер не принимает эти точки"_cp1251, "{code}; the server does not take these points"_cp1251}};

// The rules of its options' values.
inline constexpr OutputWords kInfluxUrl = {
    "takes http://HOST:8086/write?db=NAME (InfluxDB 1.x) or http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x and later)",
    {"нужен http://HOST:8086/write?db=NAME (InfluxDB 1.x) или http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x и новее)"_cp1251,
     "takes http://HOST:8086/write?db=NAME (InfluxDB 1.x) or http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x and later)"_cp1251}};
inline constexpr OutputWords kInfluxUserSpace = {
    "takes no user or space in the URL; the token goes in --influx-token-file",
    {"в адресе не может быть пользователя или пробела; токен — в поле «Токен»"_cp1251,
     "takes no user or space in the URL; the token goes in “Token”"_cp1251}};
inline constexpr OutputWords kInfluxPassword = {
    "takes no password in the URL (p=): it would show in every process list; put the token in --influx-token-file",
    {"в адресе не может быть пароля (p=); токен — в поле «Токен»"_cp1251, "takes no password in the URL (p=); the token goes in “Token”"_cp1251}};
inline constexpr OutputWords kInfluxPrecision = {
    "takes precision= ns, us, ms or s in the URL, or none (nanoseconds)",
    {"precision= в адресе: ns, us, ms или s, или ничего (наносекунды)"_cp1251,
     "takes precision= ns, us, ms or s in the URL, or none (nanoseconds)"_cp1251}};
inline constexpr OutputWords kTagEmpty = {"takes a name", {"нужно имя"_cp1251, "takes a name"_cp1251}};
inline constexpr OutputWords kTagControl = {
    "takes no control character or backslash",
    {"без управляющих символов и обратной косой черты"_cp1251, "takes no control character or backslash"_cp1251}};

}  // namespace kestrion
