#include "monitor_ui/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace kestrion {
namespace {

#ifdef _WIN32
const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kRunValue = QStringLiteral("Kestrion monitor");
#else
QString entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/kestrion-monitor.desktop");
}

// The program's path as one argument of an Exec line: quoted, with the characters that the
// desktop entry format gives a meaning escaped.
QString execArgument(const QString& path) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QStringLiteral("\\\\");  // a backslash, itself escaped in the string value
        }
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}
#endif

}  // namespace

bool startsAtLogin() {
#ifdef _WIN32
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kRunValue);
#else
    return QFile::exists(entryPath());
#endif
}

QString setStartsAtLogin(bool on) {
    const QString program = QCoreApplication::applicationFilePath();
#ifdef _WIN32
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (on) {
        run.setValue(kRunValue, QStringLiteral("\"%1\" %2").arg(QDir::toNativeSeparators(program),
                                                                 QString::fromLatin1(kAtLoginOption)));
    } else {
        run.remove(kRunValue);
    }
    run.sync();
    return run.status() == QSettings::NoError ? QString() : QStringLiteral("реестр недоступен для записи");
#else
    const QString path = entryPath();
    if (!on) {
        return !QFile::exists(path) || QFile::remove(path) ? QString() : QStringLiteral("не удалось удалить ") + path;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return QStringLiteral("не удалось создать папку для ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Kestrion — мониторинг\n"
                                         "Exec=%1 %2\nIcon=kestrion\nTerminal=false\n")
                              .arg(execArgument(program), QString::fromLatin1(kAtLoginOption));
    file.write(entry.toUtf8());
    return file.commit() ? QString() : file.errorString();
#endif
}

}  // namespace kestrion
