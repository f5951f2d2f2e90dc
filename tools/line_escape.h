#pragma once
#include <string>
#include <string_view>

namespace kestrion {

// A Windows-1251 text as one line of UTF-8: backslash and control bytes are escaped
// (\\, \r, \n, \t, otherwise \xHH), so no text can break or forge a line.
std::string escapeLine(std::string_view cp1251);

}  // namespace kestrion
