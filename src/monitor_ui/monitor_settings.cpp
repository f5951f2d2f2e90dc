#include "monitor_ui/monitor_settings.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>

#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// Names the folder without creating it.
QString defaultRecordFolder() {
    return QDir::toNativeSeparators(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Kestrion")));
}

}  // namespace

// The key carries the length of the window and not its index, so reordering kMovingAverageSeconds
// leaves each saved choice with its own average.
QString averageKey(std::int64_t seconds) { return QStringLiteral("average%1").arg(seconds); }

MonitorSettings MonitorSettings::load() {
    const auto saved = monitorSettings();
    MonitorSettings s;
    s.port = saved.value(QStringLiteral("port")).toString();
    s.interval = saved.value(QStringLiteral("interval"), s.interval).toInt();
    s.threshold = saved.value(QStringLiteral("threshold"), s.threshold).toInt();
    s.alarmOn = saved.value(QStringLiteral("alarmOn"), false).toBool();
    for (std::size_t i = 0; i < s.averages.size(); ++i) {
        s.averages[i] = saved.value(averageKey(kMovingAverageSeconds[i]), false).toBool();
    }
    s.doseSince = saved.value(QStringLiteral("doseSince"), QDateTime::currentSecsSinceEpoch()).toLongLong();
    s.recordMode = std::clamp(saved.value(QStringLiteral("recordMode"), kDaily).toInt(), 0, int(kNoRecording));
    s.recordFolder = saved.value(QStringLiteral("recordFolder"), defaultRecordFolder()).toString();
    s.recordFile = saved.value(QStringLiteral("recordFile")).toString();
    s.folder = saved.value(QStringLiteral("folder")).toString();
    s.language = languageNamed(saved.value(QStringLiteral("language")).toString().toStdString()).value_or(s.language);
    return s;
}

void MonitorSettings::save() const {
    auto saved = monitorSettings();
    saved.setValue(QStringLiteral("port"), port);
    saved.setValue(QStringLiteral("interval"), interval);
    saved.setValue(QStringLiteral("threshold"), threshold);
    saved.setValue(QStringLiteral("alarmOn"), alarmOn);
    for (std::size_t i = 0; i < averages.size(); ++i) saved.setValue(averageKey(kMovingAverageSeconds[i]), averages[i]);
    saved.setValue(QStringLiteral("recordMode"), recordMode);
    saved.setValue(QStringLiteral("recordFolder"), recordFolder);
    saved.setValue(QStringLiteral("recordFile"), recordFile);
    // An empty folder is not written, so it cannot erase the one remembered.
    if (!folder.isEmpty()) saved.setValue(QStringLiteral("folder"), folder);
}

void MonitorSettings::saveLanguage(Language language) {
    monitorSettings().setValue(QStringLiteral("language"), QString::fromLatin1(languageName(language)));
}

// The temporary QSettings writes its change out as it is destroyed, at the end of this statement.
void MonitorSettings::saveDoseSince(std::int64_t seconds) { monitorSettings().setValue(QStringLiteral("doseSince"), qint64(seconds)); }

}  // namespace kestrion
