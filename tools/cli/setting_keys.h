#pragma once
// The twenty settings as a user names and writes them on the command line.
#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrion::cli {

struct SettingKey {
    std::string_view key;
    std::string_view unit;                    // "" for none
    std::span<const std::string_view> words;  // lists and the box: the word of each position; numbers: none
    bool numericWords = false;                // words that are numbers (33/66/99, 100/500), for JSON
};

std::span<const SettingKey> settingKeys();
std::optional<int> settingIndex(std::string_view key);

// One line a key: its name, what it takes and its unit ("alarm-threshold  1..200 µR/h").
std::string settingKeysTable();

// A captured value as the user writes it: "45", "sound", "on"; and as it is shown, with its
// unit: "45 µR/h".
std::string typedSetting(int index, const std::string& captured);
std::string typedSettingWithUnit(int index, const std::string& captured);
nlohmann::json settingJson(int index, const std::optional<std::string>& captured);

// The captured value for what the user wrote, checked exactly as the window's editor does;
// otherwise the reason it is refused, with what the key takes.
struct UserValue {
    std::optional<std::string> captured;
    std::string refusal;
};
UserValue capturedFromUser(int index, std::string_view value);

}  // namespace kestrion::cli
