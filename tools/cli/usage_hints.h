#pragma once
// What a refused command line most likely meant, so that its error names the mistake: a
// misspelt verb, option or key, or a device's name given where a port's number goes.
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kestrion::cli {

// The word of `known` nearest to `typed` when it is near enough to be a typo ("a or b" when
// two are as near); empty otherwise.
std::string nearestWord(std::string_view typed, const std::vector<std::string>& known);

// "; did you mean NEAREST?", or nothing when there is no nearest.
std::string didYouMean(const std::string& nearest);

// The line to print instead of the parser's own for `args` (without the program's name);
// empty when there is nothing better to say.
std::string usageHint(CLI::App& app, const std::vector<std::string>& args);

// "kestrion-cli VERB --help", for the verb the command line got to.
std::string helpCommand(CLI::App& app);

}  // namespace kestrion::cli
