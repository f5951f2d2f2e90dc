// Any sequence of confirms, picks and toggles keeps the "s" payload at 54 characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/general_settings.h"
#include "protocol/frame_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    GeneralSettings settings;
    settings.startUp();
    // Each step: one byte chooses the setting, the next the length of the text or the item.
    std::size_t i = 0;
    while (i + 2 <= size) {
        const int index = data[i] % kSettingCount;
        const SettingRow& row = settingRows()[static_cast<std::size_t>(index)];
        const std::size_t arg = data[i + 1];
        i += 2;
        switch (row.control) {
            case SettingControl::Number: {
                const std::size_t n = std::min(arg % 24, size - i);
                settings.confirm(index, std::string(reinterpret_cast<const char*>(data + i), n));
                i += n;
                break;
            }
            case SettingControl::List: settings.pick(index, static_cast<int>(arg % row.items.size())); break;
            case SettingControl::CheckBox: settings.toggle(index, arg & 1); break;
        }
        if (settings.payload().size() != kSettingsPayloadSize) std::abort();
    }
    return 0;
}
