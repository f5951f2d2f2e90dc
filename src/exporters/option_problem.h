#pragma once
// What is wrong with an output's option, as a value: the option, and the rule its value
// breaks (one every output may break, or one of its own). The command line words it in English (describeOptionProblem), the window in its own
// language.
#include <string>

#include "monitor/output_words.h"

namespace kestrion {

struct OutputOption;

enum class OptionRule {
    None,
    HostPort,              // HOST:PORT or [IPv6]:PORT
    HttpUrl,               // http:// or https://, a host, a port and a path
    UrlUserSpaceFragment,  // @, a space or #
    UrlPathBeforeQuery,
    NoSuchFile,            // `value`: the path
};

struct OptionProblem {
    enum Kind { None, Missing, OutOfRange, Wrong } kind = None;
    std::string id;                     // the option
    OptionRule rule = OptionRule::None;  // what a Wrong value breaks
    std::string value{};                // the value, where it may be shown: a file's path
    const OutputWords* ownRule = nullptr;  // instead of `rule`: one of an output's own, in its words
    explicit operator bool() const { return kind != None; }
};

// In English, as it follows the option's name on the command line: "takes a name".
std::string describeOptionProblem(const OptionProblem& problem, const OutputOption& option);

}  // namespace kestrion
