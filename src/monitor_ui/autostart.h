#pragma once
// Starting kestrion-monitor at login, minimised and monitoring the remembered port: a Run
// value under the user's key on Windows, an XDG autostart entry elsewhere.
#include <QString>

namespace kestrion {

// What the entry gives the program, so that it starts monitoring without showing its window.
inline constexpr char kAtLoginOption[] = "--at-login";

bool startsAtLogin();
#ifndef _WIN32
// The XDG autostart entry that starts `program` at login, whatever its path holds.
QString autostartEntry(const QString& program);
#endif
// Adds or removes the entry; why it could not, or empty.
QString setStartsAtLogin(bool on);

}  // namespace kestrion
