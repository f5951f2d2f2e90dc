#pragma once
// What the MQTT output says, in its words: its news, and the rules of its options.
#include "monitor/output_words.h"
#include "protocol/cp1251_text.h"

namespace kestrion {

inline constexpr OutputWords kMqttNoClient = {
    "mqtt: cannot create a client", {"не удалось создать клиент MQTT"_cp1251, "could not create an MQTT client"_cp1251}};
inline constexpr OutputWords kMqttNoLastWill = {
    "mqtt: no last will ({cause}); a crash will not show as offline",
    {"без «последней воли» ({cause}): сбой программы не покажется отключением"_cp1251,
     "no last will ({cause}): a crash will not show as offline"_cp1251}};
inline constexpr OutputWords kMqttTls = {"mqtt: TLS: {cause}", {"ошибка TLS: {cause}"_cp1251, "TLS error: {cause}"_cp1251}};
inline constexpr OutputWords kMqttConnected = {"mqtt: connected to {where}{dropped}",
                                               {"соединение с {where}{dropped}"_cp1251, "connected to {where}{dropped}"_cp1251}};
// Trying again will not mend it.
inline constexpr OutputWords kMqttRefused = {
    "mqtt: {where} refused the connection ({cause}); check --mqtt-user and the password; readings go on",
    {"{where} не принимает подключение ({cause}): проверьте пользователя и пароль MQTT в «Публикация…»; опрос продолжается"_cp1251,
     "{where} refuses the connection ({cause}): check the MQTT user and password in “Publishing…”; reading goes on"_cp1251}};
inline constexpr OutputWords kMqttNoLink = {
    "mqtt: no link to {where} ({cause}); readings go on, and it reconnects by itself",
    {"нет связи с {where} ({cause}); опрос продолжается, связь восстановится сама"_cp1251,
     "no link to {where} ({cause}); reading goes on, and it reconnects by itself"_cp1251}};
inline constexpr OutputWords kMqttStateDropped = {
    "mqtt: a state was not published ({cause}); such states are dropped",
    {"состояние не опубликовано ({cause}); такие состояния пропускаются"_cp1251,
     "a state was not published ({cause}); such states are dropped"_cp1251}};

// The rules of its options' values.
inline constexpr OutputWords kMqttUrl = {
    "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]",
    {"нужен mqtt://HOST[:PORT] или mqtts://HOST[:PORT]"_cp1251, "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"_cp1251}};
inline constexpr OutputWords kTopicWildcard = {"a topic prefix takes no wildcard (+ or #)",
                                               {"без подстановочных знаков (+ или #)"_cp1251, "takes no wildcard (+ or #)"_cp1251}};
inline constexpr OutputWords kTopicControl = {"a topic prefix takes no control characters",
                                              {"без управляющих символов"_cp1251, "takes no control characters"_cp1251}};
inline constexpr OutputWords kTopicNotUtf8 = {"a topic prefix is UTF-8 text", {"нужен текст в UTF-8"_cp1251, "takes UTF-8 text"_cp1251}};
inline constexpr OutputWords kTopicEmptyLevel = {
    "a topic prefix has no empty level (no '/' at either end, no '//')",
    {"без пустых уровней (ни «/» по краям, ни «//»)"_cp1251, "takes no empty level (no “/” at either end, no “//”)"_cp1251}};

}  // namespace kestrion
