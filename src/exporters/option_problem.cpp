#include "exporters/option_problem.h"

#include "exporters/output_declaration.h"
#include "monitor/number_format.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

std::string ruleText(OptionRule rule) {
    using R = OptionRule;
    switch (rule) {
    case R::None: return {};
    case R::HostPort: return "takes HOST:PORT or [IPv6]:PORT, e.g. 127.0.0.1:9632";
    case R::MqttUrl: return "takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
    case R::TopicWildcard: return "a topic prefix takes no wildcard (+ or #)";
    case R::TopicControl: return "a topic prefix takes no control characters";
    case R::TopicNotUtf8: return "a topic prefix is UTF-8 text";
    case R::TopicEmptyLevel: return "a topic prefix has no empty level (no '/' at either end, no '//')";
    case R::HttpUrl: return "takes http://HOST[:PORT][/PATH] or https://..., an IPv6 host in brackets";
    case R::UrlUserSpaceFragment: return "takes no user, space or fragment in the URL";
    case R::UrlPathBeforeQuery: return "takes a path before a query";
    case R::MirrorQuery: return "takes no query: the service's own is added";
    case R::UploadTooOften: return "is at least 30 seconds (shorter only with --count)";
    case R::InfluxUrl:
        return "takes http://HOST:8086/write?db=NAME (InfluxDB 1.x) or "
               "http://HOST:8086/api/v2/write?org=ORG&bucket=BUCKET (2.x and later)";
    case R::InfluxUserSpace: return "takes no user or space in the URL; the token goes in --influx-token-file";
    case R::InfluxPassword:
        return "takes no password in the URL (p=): it would show in every process list; put the token in "
               "--influx-token-file";
    case R::InfluxPrecision: return "takes precision= ns, us, ms or s in the URL, or none (nanoseconds)";
    case R::TagEmpty: return "takes a name";
    case R::TagControl: return "takes no control character or backslash";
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
    case OptionProblem::Wrong: return problem.ownRule ? cp1251ToUtf8(problem.ownRule->english) : ruleText(problem.rule) + problem.value;
    }
    return {};
}

}  // namespace kestrion
