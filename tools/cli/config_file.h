#pragma once
// A verb's options from a file of `key = value` lines ("interval = 10" for --interval), so
// that a service needs no long command line.
#include <CLI/CLI.hpp>

#include <string>

namespace kestrion::cli {

// '#' and ';' begin comments; blank lines pass. Each value goes through its option's own
// conversion and checks; an option given on the command line keeps that value. Returns
// what is wrong as "FILE:LINE: ...", or nothing.
std::string applyConfigFile(CLI::App& verb, const std::string& path, const CLI::Option* configOption);

}  // namespace kestrion::cli
