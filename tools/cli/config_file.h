#pragma once
// A verb's options from a file of `key = value` lines ("interval = 10" for --interval), so
// that a service needs no long command line.
#include <CLI/CLI.hpp>

#include <string>

namespace kestrion::cli {

// The name of the validator that refuses a secret given as an option itself (its KEY-file
// option takes it); in a file such a key is refused with the file's name and line.
inline constexpr const char* kRefusedSecret = "refused-secret";

// A regular file of at most 1 MiB. '#' and ';' begin comment lines, and a '#' after
// whitespace begins a comment after a value; blank lines pass. A key may stand once, unless
// its option may repeat on the command line (upload); two keys of a group of alternatives
// (port, device) are refused. Each value goes through its option's own conversion and
// checks; an option given on the command line keeps that value. Returns what is wrong as
// "FILE:LINE: ...", or nothing.
std::string applyConfigFile(CLI::App& verb, const std::string& path, const CLI::Option* configOption);

}  // namespace kestrion::cli
