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
    case R::HttpUrl: return Texts::tr("нужен http://HOST[:PORT][/PATH] или https://…, адрес IPv6 в скобках");
    case R::UrlUserSpaceFragment: return Texts::tr("в адресе не может быть пользователя, пробела или фрагмента (#)");
    case R::UrlPathBeforeQuery: return Texts::tr("в адресе нужен путь перед запросом (?)");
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
    case OptionProblem::Wrong: return problem.ownRule ? shownWords(problem.ownRule->window) : ruleText(problem.rule, problem.value);
    }
    return {};
}

}  // namespace kestrion
