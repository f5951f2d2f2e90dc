#pragma once
// What the InfluxDB output tells, and what InfluxDB's replies mean, in its words.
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

}  // namespace kestrion
