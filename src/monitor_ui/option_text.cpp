#include "monitor_ui/option_text.h"

#include "monitor_ui/station_settings.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

QString ruleText(OptionRule rule, const std::string& value) {
    using R = OptionRule;
    switch (rule) {
    case R::None: return {};
    case R::HostPort: return Texts::tr("нужен HOST:PORT или [IPv6]:PORT, например 127.0.0.1:9632");
    case R::MqttUrl: return Texts::tr("нужен mqtt://HOST[:PORT] или mqtts://HOST[:PORT]");
    case R::TopicWildcard: return Texts::tr("без подстановочных знаков (+ или #)");
    case R::TopicControl: return Texts::tr("без управляющих символов");
    case R::TopicNotUtf8: return Texts::tr("нужен текст в UTF-8");
    case R::TopicEmptyLevel: return Texts::tr("без пустых уровней (ни «/» по краям, ни «//»)");
    case R::HttpUrl: return Texts::tr("нужен http://HOST[:PORT][/PATH] или https://…, адрес IPv6 в скобках");
    case R::UrlUserSpaceFragment: return Texts::tr("в адресе не может быть пользователя, пробела или фрагмента (#)");
    case R::UrlPathBeforeQuery: return Texts::tr("в адресе нужен путь перед запросом (?)");
    case R::MirrorQuery: return Texts::tr("без запроса (?): запрос службы добавляется сам");
    case R::UploadTooOften: return Texts::tr("не меньше 30 секунд");
    case R::InfluxUrl:
        return Texts::tr("нужен http://HOST:8086/write?db=NAME (InfluxDB 1.x) или "
                         "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x и новее)");
    case R::InfluxUserSpace: return Texts::tr("в адресе не может быть пользователя или пробела; токен — в поле «Токен»");
    case R::InfluxPassword: return Texts::tr("в адресе не может быть пароля (p=); токен — в поле «Токен»");
    case R::InfluxPrecision: return Texts::tr("precision= в адресе: ns, us, ms или s, или ничего (наносекунды)");
    case R::TagEmpty: return Texts::tr("нужно имя");
    case R::TagControl: return Texts::tr("без управляющих символов и обратной косой черты");
    case R::NoSuchFile: return Texts::tr("нет такого файла: %1").arg(QString::fromStdString(value));
    }
    return {};
}

}  // namespace

QString optionProblemText(const OptionProblem& problem, const OutputOption& option) {
    switch (problem.kind) {
    case OptionProblem::None: return {};
    case OptionProblem::Missing: return Texts::tr("не заполнено нужное поле");
    case OptionProblem::OutOfRange: return Texts::tr("число от %1 до %2").arg(option.low, 0, 'g', 10).arg(option.high, 0, 'g', 10);
    case OptionProblem::Wrong: return problem.ownRule ? shownWords(*problem.ownRule) : ruleText(problem.rule, problem.value);
    }
    return {};
}

}  // namespace kestrion
