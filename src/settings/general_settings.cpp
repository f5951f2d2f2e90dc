#include "settings/general_settings.h"

#include <algorithm>
#include <limits>

#include "settings/numeric_text.h"
#include "protocol/cp1251_text.h"
#include "protocol/frame_builder.h"

namespace kestrion {
namespace {

constexpr Words kFlashlightItems[] = {{"33", "33"}, {"66", "66"}, {"99", "99"}};
constexpr Words kAlarmSignalItems[] = {
    {"звук"_cp1251, "sound"}, {"вибро"_cp1251, "vibration"}, {"звук+вибро"_cp1251, "sound+vibration"}};
constexpr Words kButtonSignalItems[] = {{"выключен"_cp1251, "off"}, {"звук"_cp1251, "sound"},
                                        {"вибро"_cp1251, "vibration"}, {"звук+вибро"_cp1251, "sound+vibration"}};
constexpr Words kCurrentItems[] = {{"100", "100"}, {"500", "500"}};

constexpr SettingRow number(Words caption, int width, std::int64_t initial, std::int64_t low,
                            std::int64_t high) {
    return {caption, SettingControl::Number, width, initial, low, high};
}
constexpr SettingRow list(Words caption, std::span<const Words> items, int codeOffset) {
    return {.caption = caption, .control = SettingControl::List, .width = 1, .items = items, .codeOffset = codeOffset};
}

constexpr std::array<SettingRow, kSettingCount> kRows = {
    number({"Порог тревоги, мкР/ч:"_cp1251, "Alarm threshold, µR/h:"_cp1251}, 3, 45, 1, 200),
    number({"Период измерения напряжения, мин:"_cp1251, "Voltage measuring period, min:"}, 3, 1, 1, 100),
    number({"Период измерения температуры, мин:"_cp1251, "Temperature measuring period, min:"}, 3, 2, 1, 100),
    number({"Период измерения давления, мин:"_cp1251, "Pressure measuring period, min:"}, 3, 10, 1, 100),
    number({"Период синхронизации времени, мин:"_cp1251, "Clock sync period, min:"}, 3, 5, 1, 100),
    number({"Период записи данных в лог, мин:"_cp1251, "Log period, min:"}, 3, 1, 1, 100),
    number({"Длительность работы подсветки, с:"_cp1251, "Backlight on-time, s:"}, 3, 2, 1, 100),
    number({"Яркость подсветки:"_cp1251, "Backlight brightness:"}, 3, 80, 0, 255),
    number({"Длительность работы экрана, мин:"_cp1251, "Screen on-time, min:"}, 3, 5, 1, 100),
    number({"Контрастность экрана:"_cp1251, "Screen contrast:"}, 3, 70, 1, 127),
    list({"Яркость фонаря, %:"_cp1251, "Flashlight brightness, %:"}, kFlashlightItems, 1),
    number({"Время накопления, с:"_cp1251, "Accumulation time, s:"}, 3, 23, 1, 100),
    number({"Напряжение отключения при разряде, мВ:"_cp1251, "Low battery shutdown, mV:"}, 4, 3000, 2800, 3100),
    number({"Напряжение предупреждения о разряде, мВ:"_cp1251, "Low battery warning, mV:"}, 4, 3100, 3100, 3300),
    number({"Напряжение включения заряда, мВ:"_cp1251, "Charge start, mV:"}, 4, 3900, 3800, 4100),
    number({"Напряжение отключения заряда, мВ:"_cp1251, "Charge stop, mV:"}, 4, 4200, 4000, 4200),
    {.caption = {"Озвучивание частиц"_cp1251, "Particle sound"}, .control = SettingControl::CheckBox, .width = 1},
    list({"Тип сигнала тревоги:"_cp1251, "Alarm signal:"}, kAlarmSignalItems, 1),
    list({"Тип сигнала кнопок:"_cp1251, "Button signal:"}, kButtonSignalItems, 0),
    list({"Ток заряда батареи, мА:"_cp1251, "Charge current, mA:"}, kCurrentItems, 0),
};

std::string padded(std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    // Pads but never cuts: 45 at width 3 gives "045", while a longer number stays whole. The max
    // keeps a negative difference from turning into a huge size.
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') + digits;
}

}  // namespace

std::span<const SettingRow, kSettingCount> settingRows() { return kRows; }

std::string rangeWarning(const SettingRow& row, Language language) {
    const std::string range = std::to_string(row.low) + ".." + std::to_string(row.high);
    if (language == Language::English) return "A value within " + range + " is needed";
    return std::string("Требуется значение в пределах "_cp1251) + range;
}

std::string shownSetting(int index, const std::string& captured, Language language) {
    const SettingRow& row = kRows[static_cast<std::size_t>(index)];
    const int value = std::stoi(captured);
    switch (row.control) {
        case SettingControl::Number: return std::to_string(value);
        case SettingControl::List: return std::string(row.items[static_cast<std::size_t>(value - row.codeOffset)].in(language));
        case SettingControl::CheckBox:
            return std::string((value ? Words{"включено"_cp1251, "on"} : Words{"выключено"_cp1251, "off"}).in(language));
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

std::optional<GeneralSettings::Confirmed> GeneralSettings::confirm(int index, std::string_view text) {
    const auto value = parseNumber(text);
    if (!value) return std::nullopt;
    const SettingRow& row = kRows[static_cast<std::size_t>(index)];
    // A value past 64 bits saturated while parsing: it is out of range and keeps its typed text.
    const bool saturated = *value == std::numeric_limits<std::int64_t>::max() || *value == -std::numeric_limits<std::int64_t>::max();
    Confirmed result{.outOfRange = false, .fieldText = saturated ? std::string(text) : std::to_string(*value)};
    if (*value >= row.low && *value <= row.high) {
        captured_[static_cast<std::size_t>(index)] = padded(*value, row.width);
    } else {
        result.outOfRange = true;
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
