/*
 * Keeps the general settings as the digit strings that go into the payload, guided by one table of
 * rows. Values come in through confirm(), pick() and toggle() from the editors, or through
 * capturedFromMeter() from the meter's text, and each route yields the same form: zero-padded
 * numbers, list codes, or '0' and '1'. settingsFrame() joins them in table order, so startUp() or
 * a capture for each row has to come first.
 */
#include "settings/general_settings.h"

#include <algorithm>
#include <limits>

#include "settings/numeric_text.h"
#include "protocol/cp1251_text.h"
#include "protocol/frame_builder.h"

namespace kestrion {
namespace {

constexpr std::string_view kFlashlightItems[] = {"33", "66", "99"};
constexpr std::string_view kAlarmSignalItems[] = {"звук"_cp1251, "вибро"_cp1251, "звук+вибро"_cp1251};
constexpr std::string_view kButtonSignalItems[] = {"выключен"_cp1251, "звук"_cp1251, "вибро"_cp1251,
                                                   "звук+вибро"_cp1251};
constexpr std::string_view kCurrentItems[] = {"100", "500"};

constexpr SettingRow number(std::string_view caption, int width, std::int64_t initial, std::int64_t low,
                            std::int64_t high) {
    return {caption, SettingControl::Number, width, initial, low, high};
}
// A list's code is the item position plus codeOffset: with offset 1 the first item is "1", with
// offset 0 it is "0". Width 1 holds because no code here goes past one digit.
constexpr SettingRow list(std::string_view caption, std::span<const std::string_view> items, int codeOffset) {
    return {.caption = caption, .control = SettingControl::List, .width = 1, .items = items, .codeOffset = codeOffset};
}

// The row order is the payload order, and a row's position is the index used throughout, also by
// the table of reply fields in meter_values.cpp. Moving a row changes both. With every value
// captured the payload is 54 characters long.
constexpr std::array<SettingRow, kSettingCount> kRows = {
    number("Порог тревоги, мкР/ч:"_cp1251, 3, 45, 1, 200),
    number("Период измерения напряжения, мин:"_cp1251, 3, 1, 1, 100),
    number("Период измерения температуры, мин:"_cp1251, 3, 2, 1, 100),
    number("Период измерения давления, мин:"_cp1251, 3, 10, 1, 100),
    number("Период синхронизации времени, мин:"_cp1251, 3, 5, 1, 100),
    number("Период записи данных в лог, мин:"_cp1251, 3, 1, 1, 100),
    number("Длительность работы подсветки, с:"_cp1251, 3, 2, 1, 100),
    number("Яркость подсветки:"_cp1251, 3, 80, 0, 255),
    number("Длительность работы экрана, мин:"_cp1251, 3, 5, 1, 100),
    number("Контрастность экрана:"_cp1251, 3, 70, 1, 127),
    list("Яркость фонаря, %:"_cp1251, kFlashlightItems, 1),
    number("Время накопления, с:"_cp1251, 3, 23, 1, 100),
    number("Напряжение отключения при разряде, мВ:"_cp1251, 4, 3000, 2800, 3100),
    number("Напряжение предупреждения о разряде, мВ:"_cp1251, 4, 3100, 3100, 3300),
    number("Напряжение включения заряда, мВ:"_cp1251, 4, 3900, 3800, 4100),
    number("Напряжение отключения заряда, мВ:"_cp1251, 4, 4200, 4000, 4200),
    {.caption = "Озвучивание частиц"_cp1251, .control = SettingControl::CheckBox, .width = 1},
    list("Тип сигнала тревоги:"_cp1251, kAlarmSignalItems, 1),
    list("Тип сигнала кнопок:"_cp1251, kButtonSignalItems, 0),
    list("Ток заряда батареи, мА:"_cp1251, kCurrentItems, 0),
};

std::string padded(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    // Pads but never cuts: 45 at width 3 gives "045", while a longer number stays whole. The max
    // keeps a negative difference from turning into a huge size.
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') + digits;
}

}  // namespace

std::span<const SettingRow, kSettingCount> settingRows() { return kRows; }

std::string rangeWarning(const SettingRow& row) {
    return std::string("Требуется значение в пределах "_cp1251) + std::to_string(row.low) + ".." +
           std::to_string(row.high);
}

std::string shownSetting(int index, const std::string& captured) {
    const SettingRow& row = kRows[static_cast<std::size_t>(index)];
    // Expects a captured value, not an empty one: std::stoi throws on text without digits, and a
    // list's code is used as an item index without a range check.
    const int value = std::stoi(captured);
    switch (row.control) {
        case SettingControl::Number: return std::to_string(value);
        case SettingControl::List: return std::string(row.items[static_cast<std::size_t>(value - row.codeOffset)]);
        case SettingControl::CheckBox: return std::string(value ? "включено"_cp1251 : "выключено"_cp1251);
    }
    return captured;
}

std::optional<std::string> capturedFromMeter(int index, std::string_view text) {
    const SettingRow& row = kRows[static_cast<std::size_t>(index)];
    // Eighteen digits always fit in 64 bits, so std::stoll below can't overflow and throw.
    const bool digits = !text.empty() && text.size() <= 18 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::nullopt;
    const std::int64_t value = std::stoll(std::string(text));
    switch (row.control) {
        case SettingControl::Number:
            if (value < row.low || value > row.high) return std::nullopt;
            // Brought to the payload's width whatever the meter sent: "45" and "0045" both become
            // "045" at width 3.
            return padded(value, row.width);
        case SettingControl::List:
            // Valid codes run from codeOffset up to codeOffset + size - 1, so 1..3 for three items
            // with offset 1.
            if (value < row.codeOffset || value >= row.codeOffset + static_cast<std::int64_t>(row.items.size())) {
                return std::nullopt;
            }
            return std::to_string(value);
        case SettingControl::CheckBox:
            if (value > 1) return std::nullopt;
            return std::to_string(value);
    }
    return std::nullopt;
}

// For the first row "$2D" parses to 45, captures "045" and shows "45". "300" lies outside 1..200,
// so the field shows "300" with a warning and the earlier capture stays in force.
std::optional<GeneralSettings::Confirmed> GeneralSettings::confirm(int index, std::string_view text) {
    const auto value = parseNumber(text);
    if (!value) return std::nullopt;
    const SettingRow& row = kRows[static_cast<std::size_t>(index)];
    // A value past 64 bits saturated while parsing: it is out of range and keeps its typed text.
    const bool saturated = *value == std::numeric_limits<std::int64_t>::max() || *value == -std::numeric_limits<std::int64_t>::max();
    Confirmed result{std::nullopt, saturated ? std::string(text) : std::to_string(*value)};
    if (*value >= row.low && *value <= row.high) {
        captured_[static_cast<std::size_t>(index)] = padded(*value, row.width);
    } else {
        result.warning = rangeWarning(row);
    }
    return result;
}

// The position is taken as it comes, with no check against the list's length, so it must be a real
// item position.
void GeneralSettings::pick(int index, int position) {
    captured_[static_cast<std::size_t>(index)] = std::to_string(position + kRows[static_cast<std::size_t>(index)].codeOffset);
}

void GeneralSettings::toggle(int index, bool checked) {
    captured_[static_cast<std::size_t>(index)].assign(1, checked ? '1' : '0');
}

void GeneralSettings::startUp() {
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = kRows[static_cast<std::size_t>(i)];
        switch (row.control) {
            // The result can be dropped because each initial value in the table lies within its
            // own limits; a row that broke this would be left without its start-up value.
            case SettingControl::Number: confirm(i, std::to_string(row.initial)); break;
            case SettingControl::List: pick(i, 0); break;
            case SettingControl::CheckBox: toggle(i, true); break;
        }
    }
}

std::string settingsFrame(std::span<const std::string, kSettingCount> captured) {
    std::string payload;
    // There are no separators, so a value's place follows from the widths before it. An empty or
    // wrongly sized entry would shift all that come after it.
    for (const auto& value : captured) payload += value;
    return buildFrame(kSettingsCommand, payload);
}


// The same joined text that frame() wraps, without the command around it.
std::string GeneralSettings::payload() const {
    std::string payload;
    for (const auto& value : captured_) payload += value;
    return payload;
}

std::string GeneralSettings::frame() const { return settingsFrame(captured_); }

}  // namespace kestrion
