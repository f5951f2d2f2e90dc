#pragma once
// What the monitor window remembers between runs; the main window keeps nothing, this one
// does. The station's outputs keep their own keys beside these (station_settings.h).
#include <QSettings>
#include <QString>
#include <array>
#include <cstdint>

#include "monitor/station/monitor_session.h"
#include "protocol/language.h"

namespace kestrion {

// Where the monitor window keeps its choices.
inline QSettings monitorSettings() { return QSettings(QStringLiteral("Kestrion"), QStringLiteral("kestrion-monitor")); }

// The ways of recording, in the order of the window's list.
enum RecordMode { kDaily, kOneFile, kNoRecording };

struct MonitorSettings {
    QString port;  // as the port list shows it
    int interval = 10;  // seconds
    int threshold = 50;  // µR/h
    bool alarmOn = false;
    MonitorSession::AveragesShown averages{};
    std::int64_t doseSince = 0;  // seconds since the epoch
    int recordMode = kDaily;
    QString recordFolder;  // of the daily files; Documents/Kestrion at first
    QString recordFile;    // the one file
    QString folder;        // where the dialogs for opening and exporting start
    Language language = Language::Russian;  // of the next start, unless --lang or KESTRION_LANG say

    static MonitorSettings load();
    void save() const;  // all but doseSince and language, which are kept the moment they change
    static void saveDoseSince(std::int64_t seconds);
    static void saveLanguage(Language language);
};

QString averageKey(std::int64_t seconds);  // "average60"

}  // namespace kestrion
