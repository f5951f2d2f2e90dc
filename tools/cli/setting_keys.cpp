#include "cli/setting_keys.h"

#include <algorithm>
#include <array>

#include "settings/general_settings.h"

namespace kestrion::cli {
namespace {

// The place of a word in its list carries the meaning: capturedFromUser hands that place to the
// editor, and typedSetting finds the word again by it. Reordering a list would change what is
// written to the meter.
constexpr std::string_view kFlashlight[] = {"33", "66", "99"};
constexpr std::string_view kOnOff[] = {"off", "on"};
constexpr std::string_view kAlarmSignal[] = {"sound", "vibro", "both"};
constexpr std::string_view kButtonSignal[] = {"off", "sound", "vibro", "both"};
constexpr std::string_view kCurrent[] = {"100", "500"};

// Payload order, as the window's editor rows.
constexpr std::array<SettingKey, kSettingCount> kKeys = {{
    {"alarm-threshold", "\u00b5R/h", {}},  {"voltage-period", "min", {}},        {"temperature-period", "min", {}},
    {"pressure-period", "min", {}},       {"time-sync-period", "min", {}},      {"log-period", "min", {}},
    {"backlight-time", "s", {}},          {"backlight-brightness", "", {}},     {"screen-time", "min", {}},
    {"screen-contrast", "", {}},          {"flashlight", "%", kFlashlight, true}, {"accumulation-time", "s", {}},
    {"shutdown-voltage", "mV", {}},       {"warning-voltage", "mV", {}},        {"charge-start-voltage", "mV", {}},
    {"charge-stop-voltage", "mV", {}},    {"particle-sound", "", kOnOff},   {"alarm-signal", "", kAlarmSignal},
    {"button-signal", "", kButtonSignal}, {"charge-current", "mA", kCurrent, true},
}};

const SettingRow& row(int index) { return settingRows()[static_cast<std::size_t>(index)]; }

// Lists count their codes from an offset; the box is 0 or 1.
int offsetOf(int index) { return row(index).control == SettingControl::List ? row(index).codeOffset : 0; }

// What a key takes: its range, or its words.
std::string taken(int index) {
    const auto& key = kKeys[static_cast<std::size_t>(index)];
    if (key.words.empty()) return std::to_string(row(index).low) + ".." + std::to_string(row(index).high);
    std::string words;
    for (const auto word : key.words) {
        if (!words.empty()) words += '|';
        words += word;
    }
    return words;
}

std::string withUnit(std::string text, std::string_view unit) {
    if (!unit.empty()) text.append(" ").append(unit);
    return text;
}

std::string refusal(int index, std::string_view value) {
    std::string said = "takes ";
    said.append(withUnit(taken(index), kKeys[static_cast<std::size_t>(index)].unit)).append(", not ").append(value);
    return said;
}

}  // namespace

std::span<const SettingKey> settingKeys() { return kKeys; }

std::optional<int> settingIndex(std::string_view key) {
    for (int i = 0; i < kSettingCount; ++i) {
        // The match is exact, case included; a key that is not in the table gives no index.
        if (kKeys[static_cast<std::size_t>(i)].key == key) return i;
    }
    return std::nullopt;
}

std::string settingKeysTable() {
    std::string table;
    for (int i = 0; i < kSettingCount; ++i) {
        const auto& key = kKeys[static_cast<std::size_t>(i)];
        // Pads the name to 22 columns. The subtraction is unsigned, so a key may have at most 22
        // characters; "charge-start-voltage" has 20 and gets two spaces.
        table.append("  ").append(key.key).append(22 - key.key.size(), ' ').append(withUnit(taken(i), key.unit)) += '\n';
    }
    return table;
}

std::string typedSettingWithUnit(int index, const std::string& captured) {
    return withUnit(typedSetting(index, captured), kKeys[static_cast<std::size_t>(index)].unit);
}

std::string typedSetting(int index, const std::string& captured) {
    const auto words = kKeys[static_cast<std::size_t>(index)].words;
    // Passing through a number drops leading zeros: "045" becomes "45". Text that does not begin
    // with a number makes stoll throw.
    if (words.empty()) return std::to_string(std::stoll(captured));
    // The code less its offset is the place of the word: with an offset of 1, code "2" is place 1,
    // which is "66" for the flashlight. The place is not checked here, so captured must hold a
    // code of this list.
    return std::string(words[static_cast<std::size_t>(std::stoi(captured) - offsetOf(index))]);
}

nlohmann::json settingJson(int index, const std::optional<std::string>& captured) {
    if (!captured) return nullptr;
    const std::string shown = typedSetting(index, *captured);
    const auto& key = kKeys[static_cast<std::size_t>(index)];
    // Number words go out as JSON numbers, so "66" becomes 66 while "sound" stays a string.
    if (key.words.empty() || key.numericWords) return std::stoll(shown);
    return shown;
}

UserValue capturedFromUser(int index, std::string_view value) {
    GeneralSettings editor;
    editor.startUp();
    const auto& key = kKeys[static_cast<std::size_t>(index)];
    if (key.words.empty()) {
        const auto confirmed = editor.confirm(index, value);
        if (!confirmed || confirmed->outOfRange) {
            return {std::nullopt, refusal(index, value)};
        }
        return {editor.captured(index), {}};
    }
    const auto it = std::find(key.words.begin(), key.words.end(), value);
    if (it == key.words.end()) return {std::nullopt, refusal(index, value)};
    const int position = static_cast<int>(it - key.words.begin());
    if (row(index).control == SettingControl::CheckBox) editor.toggle(index, position == 1);
    else editor.pick(index, position);
    return {editor.captured(index), {}};
}

}  // namespace kestrion::cli
