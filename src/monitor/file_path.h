#pragma once
// A path is UTF-8 text inside the programs, on every system. On Windows it reaches the system
// as UTF-16: through the ANSI code page, a folder named in letters outside it (a Cyrillic user
// name on a Western Windows) could be neither made nor opened.
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrion {

// Never throws: on Windows a byte that is no UTF-8 becomes U+FFFD, which names no file the
// user has; elsewhere the bytes pass as they are.
std::filesystem::path filePath(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

#ifdef _WIN32
// Windows' UTF-16 as UTF-8: what is no text (a lone surrogate) becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);
#endif

}  // namespace kestrion
