#pragma once
// Passwords and keys of the monitor's outputs: from a file or the environment, so that they
// show in no process list.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace kestrion::cli {

// The first line of `file` (its CR LF or LF trimmed), or else the variable's value, or "";
// none when the file cannot be read.
std::optional<std::string> readSecret(const std::string& file, const char* variable);

// `secret`-file FILE for `file`, naming `variable` as the other way; `secret` itself is
// refused with the way to do it, since on the command line it would show in every process list.
void addSecretOptions(CLI::App& verb, const std::string& secret, std::string& file, const std::string& whose,
                      const std::string& variable);

}  // namespace kestrion::cli
