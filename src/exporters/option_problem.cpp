#include "exporters/option_problem.h"

#include "exporters/output_declaration.h"
#include "monitor/number_format.h"

namespace kestrion {
namespace {

std::string ruleText(OptionRule rule) {
    using R = OptionRule;
    switch (rule) {
    case R::None: return {};
    case R::HostPort: return "takes HOST:PORT or [IPv6]:PORT, e.g. 127.0.0.1:9632";
    case R::HttpUrl: return "takes http://HOST[:PORT][/PATH] or https://..., an IPv6 host in brackets";
    case R::UrlUserSpaceFragment: return "takes no user, space or fragment in the URL";
    case R::UrlPathBeforeQuery: return "takes a path before a query";
    case R::NoSuchFile: return "names no file: ";
    }
    return {};
}

}  // namespace

std::string describeOptionProblem(const OptionProblem& problem, const OutputOption& option) {
    switch (problem.kind) {
    case OptionProblem::None: return {};
    case OptionProblem::Missing: return "is needed";
    case OptionProblem::OutOfRange:
        return "takes a number from " + formatNumber(option.low) + " to " + formatNumber(option.high) +
               (option.kind == OptionKind::Integer ? ", whole" : "");
    case OptionProblem::Wrong: return problem.ownRule ? std::string(problem.ownRule->commandLine) : ruleText(problem.rule) + problem.value;
    }
    return {};
}

}  // namespace kestrion
