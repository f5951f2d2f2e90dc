#pragma once
// The twenty general settings: their table, captured values and the "s" payload.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/language.h"

namespace kestrion {

enum class SettingControl { Number, List, CheckBox };

struct SettingRow {
    Words caption;
    SettingControl control;
    int width;                 // characters in the payload
    std::int64_t initial = 0;  // numbers: start-up value
    std::int64_t low = 0, high = 0;
    std::span<const Words> items{};  // lists
    int codeOffset = 0;  // lists: code = item position + offset
};

inline constexpr int kSettingCount = 20;

// Payload order (setting 1 first).
std::span<const SettingRow, kSettingCount> settingRows();

// "Требуется значение в пределах low..high", or its English.
std::string rangeWarning(const SettingRow& row, Language language);

// A captured value as the editor shows it: the number, the list's item, or
// "включено"/"выключено" ("on"/"off") for the box (Windows-1251).
std::string shownSetting(int index, const std::string& captured, Language language);

// The captured text setting `index` holds for a value written as the meter reports it
// (decimal digits, or a list's code); none when the text is no valid value for the setting.
std::optional<std::string> capturedFromMeter(int index, std::string_view meterText);

// The "s" frame of twenty captured values, in payload order.
std::string settingsFrame(std::span<const std::string, kSettingCount> captured);

class GeneralSettings {
public:
    struct Confirmed {
        bool outOfRange = false;  // the capture is then unchanged; rangeWarning words why
        std::string fieldText{};   // the decimal form the field shows afterwards
    };

    // Enter in a numeric field: nothing for a text that is not a number.
    std::optional<Confirmed> confirm(int index, std::string_view text);
    void pick(int index, int position);
    void toggle(int index, bool checked);
    // Every setting to its start-up value; the list positions and box state to show follow the rows.
    void startUp();

    const std::string& captured(int index) const { return captured_[static_cast<std::size_t>(index)]; }
    std::string payload() const;
    std::string frame() const;

private:
    std::array<std::string, kSettingCount> captured_{};
};

}  // namespace kestrion
