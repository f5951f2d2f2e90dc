#include "monitor_ui/news_text.h"

#include "monitor_ui/option_text.h"
#include "protocol/cp1251_text.h"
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

// An output's own words in the window's language, its facts (UTF-8) filled in.
QString shownFilled(const Words& words, const Facts& facts) {
    return QString::fromStdString(filled(cp1251ToUtf8(words.in(uiLanguage())), facts));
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
    case K::Status: return httpCode(p);
    case K::Own: return p.words ? shownFilled(p.words->window, problemFacts(p)) : QString();
    }
    return {};
}

QString newsText(const OutputNews& n) {
    if (n.words) {
        return shownFilled(n.words->window, newsFacts(n, problemText(n.problem).toStdString(), dropped(n.count).toStdString()));
    }
    switch (n.event) {
    case OutputNews::Event::Success: return {};
    case OutputNews::Event::RecordingAgain: return Texts::tr("запись снова идёт в %1").arg(text(n.where));
    case OutputNews::Event::CannotRecord: return Texts::tr("записать не удаётся: %1").arg(fileErrorText(n.file));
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
