#pragma once
// --version and --help of the window programs, answered before any window (or display)
// is needed, so that they work on a terminal and for help2man.
#include <optional>

#include "protocol/language.h"

namespace kestrion {

// True when argv asked for one of them; it has been printed.
bool answeredVersionOrHelp(int argc, char** argv, const char* program, const char* purpose);

// The language asked for by --lang, which is taken out of argv, or else by KESTRION_LANG.
// Either naming no language ends the program with a message and status 2.
std::optional<Language> askedLanguage(int& argc, char** argv, const char* program);

}  // namespace kestrion
