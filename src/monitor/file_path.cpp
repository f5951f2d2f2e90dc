#include "monitor/file_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrion {

#ifdef _WIN32

std::filesystem::path filePath(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::string utf8Path(const std::filesystem::path& path) { return utf8FromWide(path.native()); }

#else

std::filesystem::path filePath(std::string_view utf8) { return std::string(utf8); }

std::string utf8Path(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace kestrion
