#include "cli/setting_keys.h"

#include <algorithm>
#include <array>

#include "settings/general_settings.h"
#include "protocol/cp1251_text.h"

namespace kestrion::cli {
namespace {

constexpr std::string_view kFlashlight[] = {"33", "66", "99"};
constexpr std::string_view kOnOff[] = {"off", "on"};
constexpr std::string_view kAlarmSignal[] = {"sound", "vibro", "both"};
constexpr std::string_view kButtonSignal[] = {"off", "sound", "vibro", "both"};
constexpr std::string_view kCurrent[] = {"100", "500"};

// Payload order, as the window's editor rows.
constexpr std::array<SettingKey, kSettingCount> kKeys = {{
    {"alarm-threshold", {}},     {"voltage-period", {}},        {"temperature-period", {}},
    {"pressure-period", {}},     {"time-sync-period", {}},      {"log-period", {}},
    {"backlight-time", {}},      {"backlight-brightness", {}},  {"screen-time", {}},
    {"screen-contrast", {}},     {"flashlight", kFlashlight, true}, {"accumulation-time", {}},
    {"shutdown-voltage", {}},    {"warning-voltage", {}},       {"charge-start-voltage", {}},
    {"charge-stop-voltage", {}}, {"particle-sound", kOnOff},    {"alarm-signal", kAlarmSignal},
    {"button-signal", kButtonSignal}, {"charge-current", kCurrent, true},
}};

const SettingRow& row(int index) { return settingRows()[static_cast<std::size_t>(index)]; }

// Lists count their codes from an offset; the box is 0 or 1.
int offsetOf(int index) { return row(index).control == SettingControl::List ? row(index).codeOffset : 0; }

}  // namespace

std::span<const SettingKey> settingKeys() { return kKeys; }

std::optional<int> settingIndex(std::string_view key) {
    for (int i = 0; i < kSettingCount; ++i) {
        if (kKeys[static_cast<std::size_t>(i)].key == key) return i;
    }
    return std::nullopt;
}

std::string typedSetting(int index, const std::string& captured) {
    const auto words = kKeys[static_cast<std::size_t>(index)].words;
    if (words.empty()) return std::to_string(std::stoll(captured));
    return std::string(words[static_cast<std::size_t>(std::stoi(captured) - offsetOf(index))]);
}

nlohmann::json settingJson(int index, const std::optional<std::string>& captured) {
    if (!captured) return nullptr;
    const std::string shown = typedSetting(index, *captured);
    const auto& key = kKeys[static_cast<std::size_t>(index)];
    if (key.words.empty() || key.numericWords) return std::stoll(shown);
    return shown;
}

UserValue capturedFromUser(int index, std::string_view value) {
    GeneralSettings editor;
    editor.startUp();
    const auto& key = kKeys[static_cast<std::size_t>(index)];
    if (key.words.empty()) {
        const auto confirmed = editor.confirm(index, value);
        if (!confirmed) return {std::nullopt, "not a number: " + std::string(value)};
        if (confirmed->warning) return {std::nullopt, cp1251ToUtf8(*confirmed->warning)};
        return {editor.captured(index), {}};
    }
    const auto it = std::find(key.words.begin(), key.words.end(), value);
    if (it == key.words.end()) {
        std::string allowed;
        for (const auto word : key.words) allowed += (allowed.empty() ? "" : ", ") + std::string(word);
        return {std::nullopt, "one of " + allowed};
    }
    const int position = static_cast<int>(it - key.words.begin());
    if (row(index).control == SettingControl::CheckBox) editor.toggle(index, position == 1);
    else editor.pick(index, position);
    return {editor.captured(index), {}};
}

}  // namespace kestrion::cli
