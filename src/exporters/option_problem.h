#pragma once
// What is wrong with an output's option, as a value: the option, and the rule its value
// breaks. The command line words it in English (describeOptionProblem), the window in its own
// language.
#include <string>

#include "protocol/language.h"

namespace kestrion {

struct OutputOption;

enum class OptionRule {
    None,
    HostPort,              // HOST:PORT or [IPv6]:PORT
    MqttUrl,               // mqtt:// or mqtts://, a host and a port
    TopicWildcard,         // + or # in a topic prefix
    TopicControl,          // a control byte in a topic prefix
    TopicNotUtf8,
    TopicEmptyLevel,       // '/' at either end, or '//'
    HttpUrl,               // http:// or https://, a host, a port and a path
    UrlUserSpaceFragment,  // @, a space or #
    UrlPathBeforeQuery,
    MirrorQuery,           // a mirror's query: the service's own is added
    UploadTooOften,        // a period under 30 s outside a trial
    InfluxUrl,             // /write?db= or /api/v2/write?org=&bucket=
    InfluxUserSpace,       // @ or a space
    InfluxPassword,        // p= in the URL
    InfluxPrecision,       // precision= other than ns, us, ms, s
    TagEmpty,
    TagControl,            // a control byte or a backslash
    NoSuchFile,            // `value`: the path
};

struct OptionProblem {
    enum Kind { None, Missing, OutOfRange, Wrong } kind = None;
    std::string id;                     // the option
    OptionRule rule = OptionRule::None;  // what a Wrong value breaks
    std::string value{};                // the value, where it may be shown: a file's path
    const Words* ownRule = nullptr;     // instead of `rule`: one an output words itself
    explicit operator bool() const { return kind != None; }
};

// In English, as it follows the option's name on the command line: "takes a name".
std::string describeOptionProblem(const OptionProblem& problem, const OutputOption& option);

}  // namespace kestrion
