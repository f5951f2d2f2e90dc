#pragma once
// What an output says of itself in words of its own, kept beside it: the command line's
// English and the window's two languages (Windows-1251). {name} marks a fact filled in as it
// is told ("{where}", "{count}"); "{count:reading:readings}" picks by the count, for English.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/language.h"

namespace kestrion {

struct OutputWords {
    std::string_view commandLine;
    Words window;
};

using Facts = std::vector<std::pair<std::string_view, std::string>>;

// `pattern` with each {fact} replaced; one it does not know stays as written.
std::string filled(std::string_view pattern, const Facts& facts);

}  // namespace kestrion
