/*
 * Turns a failed reading or an errno value into a Russian text for the user. failureText() handles
 * what went wrong with the answer itself and hands port failures to portFailureText(), which uses
 * the gathered facts, such as the owning group or the program holding the port, to suggest a
 * remedy. Causes without a sentence of their own fall back to the system's message with its
 * number.
 */
#include "widgets/failure_text.h"

#include <cerrno>
#include <cstring>

namespace kestrion {
namespace {

QString portFailureText(const ReadingFailure& f) {
    const QString device = QString::fromStdString(f.device);
    const QString group = QString::fromStdString(f.facts.group);
    switch (f.error.kind) {
        case FailureKind::None: return {};
        case FailureKind::PermissionDenied:
            // An empty group means there is no name to advise on, so this test comes before the
            // two sentences that quote it.
            if (group.isEmpty()) return QStringLiteral("нет доступа: вам нельзя открыть %1").arg(device);
            if (f.facts.userInGroup) {
                // One arg() call with both values fills every %1 and %2 at once, the repeated %2
                // included, and a percent sign inside a name is not taken for a marker.
                return QStringLiteral("нет доступа: вы в группе «%1», которой принадлежит %2, но открыть его нельзя; "
                                      "проверьте права командой ls -l %2")
                    .arg(group, device);
            }
            return QStringLiteral("нет доступа: вы не в группе «%1», которой принадлежит %2; вступите в неё командой "
                                  "sudo usermod -aG %1 $USER, затем выйдите из системы и войдите снова")
                .arg(group, device);
        case FailureKind::InUse:
            // The holder is optional; without it the text can only say that another program has
            // the port.
            if (f.facts.holder) {
                return QStringLiteral("порт занят программой %1 (процесс %2); сначала закройте её")
                    .arg(QString::fromStdString(f.facts.holder->program))
                    .arg(f.facts.holder->pid);
            }
            return QStringLiteral("порт занят другой программой");
        case FailureKind::NoSuchDevice:
            return QStringLiteral("нет такого устройства: по адресу %1 никто не отвечает; подключён ли прибор?").arg(device);
        case FailureKind::NotSerial: return QStringLiteral("это не последовательный порт: %1").arg(device);
        case FailureKind::Gone: return QStringLiteral("устройство пропало во время обмена; подключён ли ещё прибор?");
        case FailureKind::TimedOut: return QStringLiteral("устройство не приняло весь текст вовремя");
        case FailureKind::Other: break;
    }
    // The system's own words, in the system's language.
    return QString::fromLocal8Bit(f.error.systemText) + QStringLiteral(" (ошибка %1)").arg(f.error.code);
}

}  // namespace

// Takes the code as an argument, so the caller has to save errno before another call can overwrite
// it. EACCES and EPERM share a text, as do EMFILE and ENFILE.
QString fileErrorText(int errnoCode) {
    switch (errnoCode) {
        case ENOENT: return QStringLiteral("нет такого файла или папки");
        case EACCES:
        case EPERM: return QStringLiteral("нет доступа");
        case ENOSPC: return QStringLiteral("на диске нет места");
        case EROFS: return QStringLiteral("диск только для чтения");
        case EISDIR: return QStringLiteral("это папка");
        case EMFILE:
        case ENFILE: return QStringLiteral("открыто слишком много файлов");
        case EIO: return QStringLiteral("ошибка ввода-вывода");
        default: break;
    }
    // strerror() answers in the encoding of the locale, hence fromLocal8Bit().
    return QString::fromLocal8Bit(std::strerror(errnoCode)) + QStringLiteral(" (ошибка %1)").arg(errnoCode);
}

QString failureText(const ReadingFailure& failure) {
    using Kind = ReadingFailure::Kind;
    switch (failure.kind) {
        case Kind::None: return {};
        case Kind::NoPort: return QStringLiteral("порт не выбран: выберите в списке порт прибора");
        case Kind::Port: return portFailureText(failure);
        case Kind::NoAnswer: return QStringLiteral("прибор не отвечает; включён ли он?");
        case Kind::Incomplete:
            // Chained arg() calls each fill the lowest marker left: the bytes received go to %1,
            // the expected size to %2.
            return QStringLiteral("неполный ответ: %1 из %2 байт").arg(failure.received).arg(kReplySize);
        case Kind::NotStatus:
            return QStringLiteral("это не ответ о состоянии: в нём нет нужных полей (на порту другое устройство "
                                  "или не та скорость?)");
        case Kind::Overran: return QStringLiteral("предыдущая попытка длилась дольше интервала");
    }
    // Every case above returns, so this is reached only by a kind without a case, which yields an
    // empty text.
    return {};
}

}  // namespace kestrion
