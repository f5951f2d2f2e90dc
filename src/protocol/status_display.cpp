#include "protocol/status_display.h"

#include <array>
#include <string>

#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

using D = Display;

constexpr std::array kDisplays = {
    DisplayInfo{{D::Background, 0}, {"Фон:"_cp1251, "Rate:"}, "background"},
    DisplayInfo{{D::TotalPulses, 0}, {"Всего зарегистрировано "_cp1251, "Registered in all "}, "total_pulses"},
    DisplayInfo{{D::PartialPulses, 0}, {"в том числе за текущую сессию "_cp1251, "of them in this session "}, "session_pulses"},
    DisplayInfo{{D::Alarms, 0}, {"Время последней тревоги:"_cp1251, "Time of the last alarm:"}, "last_alarm_time"},
    DisplayInfo{{D::Alarms, 1}, {"Дата последней тревоги:"_cp1251, "Date of the last alarm:"}, "last_alarm_date"},
    DisplayInfo{{D::Alarms, 2}, {"Уровень последней тревоги:"_cp1251, "Level of the last alarm:"}, "last_alarm_dose_rate"},
    DisplayInfo{{D::Alarms, 3}, {"Общее количество тревог:"_cp1251, "Number of alarms:"}, "alarm_count"},
    DisplayInfo{{D::TimeDate, 0}, {"Время:"_cp1251, "Time:"}, "device_time"},
    DisplayInfo{{D::TimeDate, 1}, {"Дата:"_cp1251, "Date:"}, "device_date"},
    DisplayInfo{{D::TimeDate, 2}, {}, "day_of_week"},
    DisplayInfo{{D::TimeDate, 3}, {"Часовой пояс:"_cp1251, "Time zone:"}, "time_zone"},
    DisplayInfo{{D::AlarmClock, 0}, {"Время будильника:"_cp1251, "Alarm time:"}, "alarm_clock_time"},
    DisplayInfo{{D::AlarmClock, 1}, {"Режим:"_cp1251, "Mode:"}, "alarm_clock_mode"},
    DisplayInfo{{D::AlarmClock, 2}, {"Сигнал:"_cp1251, "Signal:"}, "alarm_clock_signal"},
    DisplayInfo{{D::AlarmClock, 3}, {"Статус:"_cp1251, "State:"}, "alarm_clock_state"},
    DisplayInfo{{D::Climate, 0}, {"Температура текущая/min/max:"_cp1251, "Temperature now/min/max:"}, "temperature_current_min_max"},
    DisplayInfo{{D::Climate, 1}, {"Давление текущее/min/max: "_cp1251, "Pressure now/min/max: "}, "pressure_current_min_max"},
    DisplayInfo{{D::Settings, 0}, {"Период измерения напряжения:"_cp1251, "Voltage measuring period:"}, "voltage_period"},
    DisplayInfo{{D::Settings, 1}, {"Период измерения температуры:"_cp1251, "Temperature measuring period:"}, "temperature_period"},
    DisplayInfo{{D::Settings, 2}, {"Период измерения давления:"_cp1251, "Pressure measuring period:"}, "pressure_period"},
    DisplayInfo{{D::Settings, 3}, {"Период синхронизации времени:"_cp1251, "Clock sync period:"}, "time_sync_period"},
    DisplayInfo{{D::Settings, 4}, {"Период записи данных в лог:"_cp1251, "Log period:"}, "log_period"},
    DisplayInfo{{D::Settings, 5}, {"Длительность работы подсветки:"_cp1251, "Backlight on-time:"}, "backlight_on_time"},
    DisplayInfo{{D::Settings, 6}, {"Яркость подсветки:"_cp1251, "Backlight brightness:"}, "backlight_brightness"},
    DisplayInfo{{D::Settings, 7}, {"Длительность работы экрана:"_cp1251, "Screen on-time:"}, "screen_on_time"},
    DisplayInfo{{D::Settings, 8}, {"Контрастность экрана:"_cp1251, "Screen contrast:"}, "screen_contrast"},
    DisplayInfo{{D::Settings, 9}, {"Яркость фонаря:"_cp1251, "Flashlight brightness:"}, "flashlight_brightness"},
    DisplayInfo{{D::Settings, 10}, {"Время накопления:"_cp1251, "Accumulation time:"}, "accumulation_time"},
    DisplayInfo{{D::Settings, 11}, {"Импульсов за минуту:"_cp1251, "Pulses per minute:"}, "pulses_per_minute"},
    DisplayInfo{{D::Settings, 12}, {"Максимальное значение фона:"_cp1251, "Highest background:"}, "max_background"},
    DisplayInfo{{D::Settings, 13}, {"Среднее значение фона за минуту:"_cp1251, "Mean background per minute:"}, "mean_background_minute"},
    DisplayInfo{{D::Settings, 14}, {"Среднее значение фона за период лога:"_cp1251, "Mean background per log period:"}, "mean_background_log_period"},
    DisplayInfo{{D::Settings, 15}, {"Максимальное значение фона за период лога:"_cp1251, "Highest background per log period:"}, "max_background_log_period"},
    DisplayInfo{{D::Settings, 16}, {"Напряжение на батарее:"_cp1251, "Battery voltage:"}, "battery_voltage"},
    DisplayInfo{{D::Settings, 17}, {"Напряжение предупреждения о разряде:"_cp1251, "Low battery warning voltage:"}, "low_battery_warning_voltage"},
    DisplayInfo{{D::Settings, 18}, {"Напряжение отключения при разряде:"_cp1251, "Low battery shutdown voltage:"}, "low_battery_shutdown_voltage"},
    DisplayInfo{{D::Settings, 19}, {"Напряжение включения заряда:"_cp1251, "Charge start voltage:"}, "charge_start_voltage"},
    DisplayInfo{{D::Settings, 20}, {"Напряжение отключения заряда:"_cp1251, "Charge stop voltage:"}, "charge_stop_voltage"},
    DisplayInfo{{D::Settings, 21}, {"Циклов заряда:"_cp1251, "Charge cycles:"}, "charge_cycles"},
    DisplayInfo{{D::Settings, 22}, {"Озвучивание частиц:"_cp1251, "Particle sound:"}, "particle_sound"},
    DisplayInfo{{D::Settings, 23}, {"Тип сигнала тревоги:"_cp1251, "Alarm signal:"}, "alarm_signal_type"},
    DisplayInfo{{D::Settings, 24}, {"Тип сигнала кнопок:"_cp1251, "Button signal:"}, "button_signal_type"},
    DisplayInfo{{D::Settings, 25}, {"Ток заряда батареи:"_cp1251, "Charge current:"}, "charge_current"},
    DisplayInfo{{D::Settings, 26}, {"Свободно на карте: "_cp1251, "Free on the card: "}, "card_free"},
    DisplayInfo{{D::Settings, 27}, {"Всего на карте:"_cp1251, "Card size:"}, "card_total"},
    DisplayInfo{{D::Settings, 28}, {"Порог тревоги:"_cp1251, "Alarm threshold:"}, "alarm_threshold"},
};

}  // namespace

// The view stays valid for the whole run, because the array has static storage.
std::span<const DisplayInfo> allDisplays() { return kDisplays; }

// Searches from the first row and returns a reference into the table, so nothing is copied and the
// result does not dangle.
const DisplayInfo& displayInfo(DisplayTarget target) {
    for (const auto& d : kDisplays) {
        // Display and point must both agree: {Settings, 1} passes over {Alarms, 1} and {Climate,
        // 1}.
        if (d.target == target) return d;
    }
    // A target with no row, such as {Climate, 2}, gets the background row. A caller that must tell
    // the difference can compare the target in the result with its own.
    return kDisplays.front();
}

std::string displayTargetName(DisplayTarget target) {
    // The point is not checked against the table: {Alarms, 2} gives "alarms/2", and a point
    // without a row is printed the same way.
    const auto panel = [&](const char* name) { return std::string(name) + "/" + std::to_string(target.point); };
    switch (target.display) {
        // The three readouts leave the point out, whatever it holds.
        case D::Background: return "background";
        case D::TotalPulses: return "total-pulses";
        case D::PartialPulses: return "partial-pulses";
        case D::Alarms: return panel("alarms");
        case D::TimeDate: return panel("time-date");
        case D::AlarmClock: return panel("alarm-clock");
        case D::Climate: return panel("climate");
        case D::Settings: return panel("settings");
    }
    // Reached only by a value that is no enumerator; without a default label, compilers can warn
    // when a new Display has no case.
    return {};
}

}  // namespace kestrion
