#include "monitor_ui/autostart.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "widgets/ui_language.h"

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

// The program's path as one argument of an Exec line. Two escapes stack up: the argument's
// own, a backslash before " ` $ and \ inside its quotes, and then the string value's, which
// doubles every backslash and writes control characters as \n, \t, \r.
QString execArgument(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        // A single % would begin a field code in an Exec line, so a literal one is doubled.
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    // Backslashes are doubled before the control characters are replaced, or the backslash of \n
    // would be doubled as well. A $ in the path becomes \$ above and \\$ here.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
#endif

}  // namespace

#ifndef _WIN32
QString autostartEntry(const QString& program) {
    // Both arguments go into one arg() call, which replaces them in a single pass, so a %2 within
    // the path isn't taken for a placeholder.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Kestrion — мониторинг\n"
                          "Exec=%1 %2\nIcon=kestrion\nTerminal=false\n")
        .arg(execArgument(program), QString::fromLatin1(kAtLoginOption));
}
#endif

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
    return run.status() == QSettings::NoError ? QString() : Texts::tr("реестр недоступен для записи");
#else
    const QString path = entryPath();
    if (!on) {
        return !QFile::exists(path) || QFile::remove(path) ? QString() : Texts::tr("не удалось удалить ") + path;
    }
    // A desktop entry has no way to write the other control characters.
    if (std::any_of(program.begin(), program.end(), [](QChar c) {
            return (c.unicode() < 0x20 && !QStringLiteral("\n\t\r").contains(c)) || c.unicode() == 0x7f;
        })) {
        return Texts::tr("путь к программе содержит управляющие символы, которые запись автозапуска не может передать");
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return Texts::tr("не удалось создать папку для ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.write(autostartEntry(program).toUtf8());
    return file.commit() ? QString() : file.errorString();
#endif
}

}  // namespace kestrion
