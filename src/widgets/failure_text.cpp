#include "widgets/failure_text.h"

#include <cerrno>
#include <cstring>

#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString portFailureText(const ReadingFailure& f) {
    const QString device = QString::fromStdString(f.device);
    const QString group = QString::fromStdString(f.facts.group);
    switch (f.error.kind) {
        case FailureKind::None: return {};
        case FailureKind::PermissionDenied:
            if (group.isEmpty()) return Texts::tr("нет доступа: вам нельзя открыть %1").arg(device);
            if (f.facts.userInGroup) {
                return Texts::tr("нет доступа: вы в группе «%1», которой принадлежит %2, но открыть его нельзя; "
                                      "проверьте права командой ls -l %2")
                    .arg(group, device);
            }
            return Texts::tr("нет доступа: вы не в группе «%1», которой принадлежит %2; вступите в неё командой "
                                  "sudo usermod -aG %1 $USER, затем выйдите из системы и войдите снова")
                .arg(group, device);
        case FailureKind::InUse:
            if (f.facts.holder) {
                return Texts::tr("порт занят программой %1 (процесс %2); сначала закройте её")
                    .arg(QString::fromStdString(f.facts.holder->program))
                    .arg(f.facts.holder->pid);
            }
            return Texts::tr("порт занят другой программой или на миг; попробуйте ещё раз");
        case FailureKind::NoSuchDevice:
            return Texts::tr("нет такого устройства: по адресу %1 никто не отвечает; подключён ли прибор?").arg(device);
        case FailureKind::NotSerial: return Texts::tr("это не последовательный порт: %1").arg(device);
        case FailureKind::Gone: return Texts::tr("устройство пропало во время обмена; подключён ли ещё прибор?");
        case FailureKind::TimedOut: return Texts::tr("устройство не приняло весь текст вовремя");
        case FailureKind::Other: break;
    }
    // The system's own words, in the system's language.
    return QString::fromLocal8Bit(f.error.systemText) + Texts::tr(" (ошибка %1)").arg(f.error.code);
}

}  // namespace

QString fileErrorText(int errnoCode) {
    switch (errnoCode) {
        case ENOENT: return Texts::tr("нет такого файла или папки");
        case EACCES:
        case EPERM: return Texts::tr("нет доступа");
        case ENOSPC: return Texts::tr("на диске нет места");
        case EROFS: return Texts::tr("диск только для чтения");
        case EISDIR: return Texts::tr("это папка");
        case EMFILE:
        case ENFILE: return Texts::tr("открыто слишком много файлов");
        case EIO: return Texts::tr("ошибка ввода-вывода");
        default: break;
    }
    return QString::fromLocal8Bit(std::strerror(errnoCode)) + Texts::tr(" (ошибка %1)").arg(errnoCode);
}

QString fileErrorText(const FileError& error) {
    const QString path = QString::fromStdString(error.path);
    switch (error.kind) {
        case FileError::Kind::None: return {};
        case FileError::Kind::System: return path + QStringLiteral(": ") + fileErrorText(error.code);
        case FileError::Kind::NoReader: return path + Texts::tr(": канал, который никто не читает");
        case FileError::Kind::NotOurs:
            return path + Texts::tr(": это не запись этой программы: её заголовок «%1», наш «%2»")
                              .arg(QString::fromStdString(error.found), QString::fromStdString(error.ours));
        case FileError::Kind::Taken:
            return error.code ? path + Texts::tr(": уже записывается другим Kestrion (процесс %1)").arg(error.code)
                              : path + Texts::tr(": уже записывается другим Kestrion");
    }
    return {};
}

QString failureText(const ReadingFailure& failure) {
    using Kind = ReadingFailure::Kind;
    switch (failure.kind) {
        case Kind::None: return {};
        case Kind::NoPort: return Texts::tr("порт не выбран: выберите в списке порт прибора");
        case Kind::Port: return portFailureText(failure);
        case Kind::NoAnswer: return Texts::tr("прибор не отвечает; включён ли он?");
        case Kind::Incomplete:
            return Texts::tr("неполный ответ: %1 из %2 байт").arg(failure.received).arg(kReplySize);
        case Kind::NotStatus:
            return Texts::tr("это не ответ о состоянии: в нём нет нужных полей (на порту другое устройство "
                                  "или не та скорость?)");
        case Kind::Overran: return Texts::tr("предыдущая попытка длилась дольше интервала");
    }
    return {};
}

}  // namespace kestrion
