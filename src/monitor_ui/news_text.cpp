#include "monitor_ui/news_text.h"

#include "monitor_ui/option_text.h"
#include "widgets/failure_text.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString text(const std::string& bytes) { return QString::fromStdString(bytes); }

QString httpCode(const UploadProblem& p) {
    return p.said.empty() ? QStringLiteral("HTTP %1").arg(p.status) : QStringLiteral("HTTP %1: %2").arg(p.status).arg(text(p.said));
}

QString dropped(std::size_t count) {
    return count ? Texts::tr("; показаний, снятых за это время и пропавших: %1").arg(count) : QString();
}

}  // namespace

QString problemText(const UploadProblem& p) {
    using K = UploadProblem::Kind;
    switch (p.kind) {
    case K::None: return {};
    case K::NoConnection: return Texts::tr("нет связи с сервером");
    case K::TimedOut: return Texts::tr("соединение не установилось вовремя");
    case K::NoReply: return Texts::tr("нет ответа (чтение не удалось или не успело)");
    case K::NotSent: return Texts::tr("запрос не удалось отправить");
    case K::TlsFailed: return Texts::tr("не удалось установить TLS-соединение");
    case K::NoCertificates: return Texts::tr("не удалось загрузить сертификаты системы");
    case K::Untrusted: return Texts::tr("сертификату сервера нет доверия");
    case K::TooLong: return Texts::tr("ответ длиннее %1 КиБ").arg(p.limit);
    case K::TooSlow: return Texts::tr("ответ шёл дольше %1 с").arg(p.limit);
    case K::NotServiceUrl: return Texts::tr("это не адрес службы: %1").arg(text(p.said));
    case K::HostUnchecked: return Texts::tr("имя сервера нельзя проверить: %1").arg(text(p.said));
    case K::Abandoned: return Texts::tr("прервано при завершении");
    case K::RequestFailed: return Texts::tr("запрос не удался (%1)").arg(text(p.said));
    case K::Status:
    case K::ServerBusy: return httpCode(p);
    case K::LoginRefused:
        return Texts::tr("вход отклонён (%1): проверьте пользователя и пароль radmon.org на вкладке «Карты»; учётную "
                         "запись заводят на radmon.org")
            .arg(text(p.said));
    case K::AccountUnknown: return Texts::tr("учётная запись неизвестна (ERR1): проверьте Account ID на вкладке «Карты»");
    case K::CounterUnknown: return Texts::tr("счётчик неизвестен (ERR2): проверьте Geiger Counter ID на вкладке «Карты»");
    case K::KeyRefused: return Texts::tr("API-ключ отклонён (HTTP %1): проверьте ключ Safecast на вкладке «Карты»").arg(p.status);
    case K::FieldsRejected:
        return Texts::tr("поля отклонены (%1): проверьте широту, долготу и ID устройства на вкладке «Карты»").arg(text(p.said));
    case K::TokenRefused: return httpCode(p) + Texts::tr("; проверьте токен InfluxDB и его право писать туда");
    case K::NoSuchPlace:
        return httpCode(p) + Texts::tr("; проверьте db= или org= и bucket= в адресе записи и что такая база есть");
    case K::PointsRefused: return httpCode(p) + Texts::tr("; сервер не принимает эти точки");
    }
    return {};
}

QString newsText(const OutputNews& n) {
    using E = OutputNews::Event;
    const QString where = text(n.where), cause = text(n.cause), why = problemText(n.problem);
    switch (n.event) {
    case E::Success: return {};
    case E::MqttNoClient: return Texts::tr("не удалось создать клиент MQTT");
    case E::MqttNoLastWill: return Texts::tr("без «последней воли» (%1): сбой программы не покажется отключением").arg(cause);
    case E::MqttTls: return Texts::tr("ошибка TLS: %1").arg(cause);
    case E::MqttConnected: return Texts::tr("соединение с %1").arg(where) + dropped(n.count);
    case E::MqttNoLink:
        if (n.state == OutputNews::State::Refused) {  // trying again will not mend it
            return Texts::tr("%1 не принимает подключение (%2): проверьте пользователя и пароль MQTT в «Публикация…»; "
                             "опрос продолжается")
                .arg(where, cause);
        }
        return Texts::tr("нет связи с %1 (%2); опрос продолжается, связь восстановится сама").arg(where, cause);
    case E::MqttStateDropped: return Texts::tr("состояние не опубликовано (%1); такие состояния пропускаются").arg(cause);
    case E::PageServed: return Texts::tr("страница: %1").arg(where);
    case E::RecordingAgain: return Texts::tr("запись снова идёт в %1").arg(where);
    case E::CannotRecord: return Texts::tr("записать не удаётся: %1").arg(fileErrorText(n.file));
    case E::AlertNotSent:
        return Texts::tr("оповещение «%1» не дошло до %2 (%3); мониторинг продолжается").arg(text(n.what), where, why);
    case E::AlertsNotSent: return Texts::tr("не отправлено оповещений: %1").arg(n.count);
    case E::UploadsNotSent: return Texts::tr("не отправлено на %1: %2").arg(where).arg(n.count);
    case E::UploadsWork: return Texts::tr("отправка на %1 работает: первый период принят").arg(where);
    case E::UploadWorksAgain: return Texts::tr("отправка на %1 снова работает").arg(where);
    case E::UploadFailed: return Texts::tr("отправка на %1 не удалась: %2; новая попытка в следующий период").arg(where, why);
    case E::UploadPaused:
        return Texts::tr("отправка на %1 не удалась: %2; сбоев подряд: %3, отправка приостановлена на %4 периодов")
            .arg(where, why)
            .arg(n.count)
            .arg(n.periods);
    case E::UploadRefused:
        return Texts::tr("%1 не принимает показания: %2; в этом запуске отправок больше не будет").arg(where, why);
    case E::InfluxWriting:
        return (n.again ? Texts::tr("запись в %1 снова идёт") : Texts::tr("запись в %1 идёт")).arg(where) + dropped(n.count);
    case E::InfluxAway:
        return Texts::tr("не удаётся записать в %1 (%2); опрос продолжается, последние %3 показаний ждут записи")
            .arg(where, why)
            .arg(n.count);
    case E::InfluxRefused: return Texts::tr("%1 не принимает точки (%2)").arg(where, why);
    case E::InfluxNotWritten: return Texts::tr("не записано в %1 показаний: %2").arg(where).arg(n.count);
    case E::InfluxCaughtUp:
        return Texts::tr("в %1 дописано показаний из записи %2: %3")
            .arg(where, QString::fromStdString(n.what))
            .arg(n.count);
    }
    return {};
}

QString startFailureText(const StartFailure& failure) {
    switch (failure.kind) {
    case StartFailure::None: return {};
    case StartFailure::Stale: return optionProblemText(failure.stale, *failure.option);
    case StartFailure::CannotListen:
        return Texts::tr("не удаётся слушать %1 (не слушает ли там другая программа или другой монитор?)")
            .arg(text(failure.where));
    case StartFailure::CannotOpen: return fileErrorText(failure.file);
    }
    return {};
}

}  // namespace kestrion
