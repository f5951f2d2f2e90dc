#include "serial/port_names.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kestrion {

std::string serialDeviceName(int portNumber) {
#ifdef _WIN32
    if (portNumber < 1 || portNumber > 254) return {};  // 0 is "no port picked"
    return "\\\\.\\Com" + std::to_string(portNumber);
#else
    const std::string base = deviceDirectory();
    if (portNumber >= 1 && portNumber <= 99) return base + "/ttyS" + std::to_string(portNumber - 1);
    if (portNumber >= 100 && portNumber <= 199) return base + "/ttyUSB" + std::to_string(portNumber - 100);
    if (portNumber >= 200 && portNumber <= 254) return base + "/ttyACM" + std::to_string(portNumber - 200);
    return {};
#endif
}

#ifdef _WIN32
std::vector<std::string> systemPortNames() {
    std::vector<wchar_t> all(1 << 16);
    // Too small a buffer fails with ERROR_INSUFFICIENT_BUFFER: then it grows, up to 4 M names' worth.
    while (::QueryDosDeviceW(nullptr, all.data(), static_cast<DWORD>(all.size())) == 0) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || all.size() >= (std::size_t{1} << 22)) return {};
        all.resize(all.size() * 2);
    }
    std::vector<std::string> names;
    for (const wchar_t* name = all.data(); *name; name += std::char_traits<wchar_t>::length(name) + 1) {
        const std::wstring_view text(name);
        if (text.size() > 3 && text.substr(0, 3) == L"COM" && text.find_first_not_of(L"0123456789", 3) == text.npos) {
            names.emplace_back(text.begin(), text.end());  // ASCII throughout
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
#endif

std::string deviceDirectory() {
    const char* dir = std::getenv("KESTRION_DEV_DIR");
    // A variable that is set but empty counts as unset.
    return dir && *dir ? dir : "/dev";
}

}  // namespace kestrion
