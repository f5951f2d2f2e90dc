#include "serial/device_facts.h"

#include <windows.h>
#include <setupapi.h>

#include <cwctype>
#include <memory>
#include <vector>

#include "serial/usb_ids.h"

namespace kestrion {
namespace {

// The "Ports (COM & LPT)" setup class.
const GUID kPortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// A text property of a device; for a list of texts (the hardware ids), the first.
std::wstring property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD which) {
    std::vector<wchar_t> buffer(512, L'\0');
    DWORD size = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, which, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                                           static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t)), &size)) {
        return {};
    }
    return buffer.data();
}

// The COM name the device was given ("COM5"), from its registry key.
std::wstring portNameOf(HDEVINFO set, SP_DEVINFO_DATA& device) {
    const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - sizeof(wchar_t), type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read && type == REG_SZ ? name : std::wstring();
}

bool sameName(std::wstring a, std::wstring b) {
    for (auto* text : {&a, &b}) {
        for (auto& c : *text) c = static_cast<wchar_t>(std::towupper(c));
    }
    return a == b;
}

}  // namespace

// Windows keeps none of these where a program may read them without a driver's help.
DeviceFacts inspectDevice(const std::string&) { return {}; }
StableNames stableNamesOf(const std::string&) { return {}; }

// From SetupAPI: the ports' setup class lists each adapter with its COM name, its ids, its
// maker and its description.
std::optional<UsbDevice> usbDeviceOf(const std::string& deviceName, const std::string&) {
    const auto slash = deviceName.rfind('\\');
    const std::string com = slash == std::string::npos ? deviceName : deviceName.substr(slash + 1);
    const std::wstring wanted(com.begin(), com.end());  // "COMn" is ASCII
    const HDEVINFO set = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, decltype(&SetupDiDestroyDeviceInfoList)> owned(set, &SetupDiDestroyDeviceInfoList);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        if (!sameName(portNameOf(set, device), wanted)) continue;
        wchar_t instance[512] = {};
        SetupDiGetDeviceInstanceIdW(set, &device, instance, 511, nullptr);
        const std::string instanceId = utf8(instance);
        const auto ids = usbIdsOf(utf8(property(set, device, SPDRP_HARDWAREID)));
        if (!ids) return std::nullopt;  // a built-in or virtual port
        return UsbDevice{ids->vendorId, ids->productId, utf8(property(set, device, SPDRP_MFG)),
                         utf8(property(set, device, SPDRP_DEVICEDESC)), usbSerialOf(instanceId)};
    }
    return std::nullopt;
}

}  // namespace kestrion
