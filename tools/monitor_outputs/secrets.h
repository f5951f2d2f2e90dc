#pragma once
// Passwords and keys of the monitor's outputs: from a file or the environment, so that they
// show in no process list.
#include <optional>
#include <string>

namespace kestrion::cli {

// The first line of `file` (its CR LF or LF trimmed), or else the variable's value, or "";
// none when the file cannot be read.
std::optional<std::string> readSecret(const std::string& file, const char* variable);

}  // namespace kestrion::cli
