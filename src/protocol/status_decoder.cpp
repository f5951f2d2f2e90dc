#include "protocol/status_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

// Digits the meter sends and the words they stand for.
struct Substitution {
    std::string_view from;
    Words to;
};

constexpr std::array<Substitution, 7> kDayOfWeek = {{
    {"1", {"понедельник"_cp1251, "Monday"}}, {"2", {"вторник"_cp1251, "Tuesday"}},
    {"3", {"среда"_cp1251, "Wednesday"}}, {"4", {"четверг"_cp1251, "Thursday"}},
    {"5", {"пятница"_cp1251, "Friday"}}, {"6", {"суббота"_cp1251, "Saturday"}},
    {"7", {"воскресенье"_cp1251, "Sunday"}},
}};
constexpr std::array<Substitution, 3> kAlarmClockMode = {{
    {"1", {"ежедневно"_cp1251, "daily"}}, {"2", {"однократно"_cp1251, "once"}},
    {"3", {"по рабочим"_cp1251, "on workdays"}},
}};
constexpr std::array<Substitution, 3> kSignalType = {{
    {"1", {"звук"_cp1251, "sound"}}, {"2", {"вибро"_cp1251, "vibration"}},
    {"3", {"звук+вибро"_cp1251, "sound+vibration"}},
}};
constexpr std::array<Substitution, 2> kAlarmClockState = {{
    {"1", {"включен"_cp1251, "on"}}, {"0", {"выключен"_cp1251, "off"}},
}};
constexpr std::array<Substitution, 2> kParticleSound = {{
    {"1", {"включено"_cp1251, "on"}}, {"0", {"выключено"_cp1251, "off"}},
}};
// Order matters: "3" -> "99" must run before "1" -> "33" so that 33 is not turned into 9999.
constexpr std::array<Substitution, 3> kFlashlight = {{{"3", {"99", "99"}}, {"2", {"66", "66"}}, {"1", {"33", "33"}}}};

enum class Rule { AsReceived, Suffix, Map, JoinPart, JoinLast, ChargeCurrent };

struct FieldRule {
    Rule rule = Rule::JoinPart;
    std::optional<DisplayTarget> target;
    Words unit{};  // Suffix: the unit, put in before the rule's map when it has one
    int position = 0;
    std::span<const Substitution> map{};
    char separator = 0;  // JoinLast
    int firstField = 0;  // JoinLast: the first field of the join
};

using D = Display;
constexpr DisplayTarget settings(int point) { return {D::Settings, point}; }

constexpr FieldRule asReceived(DisplayTarget t) { return {.rule = Rule::AsReceived, .target = t}; }
constexpr FieldRule suffix(DisplayTarget t, Words unit, int position) {
    return {.rule = Rule::Suffix, .target = t, .unit = unit, .position = position};
}
constexpr FieldRule mapped(DisplayTarget t, std::span<const Substitution> map) {
    return {.rule = Rule::Map, .target = t, .map = map};
}
constexpr FieldRule joinPart() { return {}; }
constexpr FieldRule joinLast(DisplayTarget t, char separator, int firstField) {
    return {.rule = Rule::JoinLast, .target = t, .separator = separator, .firstField = firstField};
}

constexpr Words kMicroR = {" мкР/ч"_cp1251, " µR/h"_cp1251};
constexpr Words kMinutes = {" мин"_cp1251, " min"};
constexpr Words kSeconds = {" с"_cp1251, " s"};
constexpr Words kMilliVolts = {" мВ"_cp1251, " mV"};
constexpr Words kMegaBytes = {" МБ"_cp1251, " MB"};
constexpr Words kPercent = {"%", "%"};

// Index 0 is field 1.
const std::array<FieldRule, kReplyFieldCount> kFields = {
    suffix(settings(28), kMicroR, 4),                       // 1 alarm threshold
    joinPart(), joinLast({D::Alarms, 0}, ':', 2),           // 2-3 time of the last alarm
    joinPart(), joinLast({D::Alarms, 1}, '.', 4),           // 4-5 date of the last alarm
    suffix({D::Alarms, 2}, kMicroR, 4),                     // 6 dose rate of the last alarm
    asReceived({D::Alarms, 3}),                             // 7 number of alarms
    joinPart(), joinPart(), joinLast({D::TimeDate, 0}, ':', 8),    // 8-10 device clock
    joinPart(), joinPart(), joinLast({D::TimeDate, 1}, '.', 11),   // 11-13 device date
    mapped({D::TimeDate, 2}, kDayOfWeek),                   // 14
    asReceived({D::TimeDate, 3}),                           // 15 time zone
    joinPart(), joinLast({D::AlarmClock, 0}, ':', 16),      // 16-17 alarm clock time
    mapped({D::AlarmClock, 1}, kAlarmClockMode),            // 18
    mapped({D::AlarmClock, 2}, kSignalType),                // 19
    mapped({D::AlarmClock, 3}, kAlarmClockState),           // 20
    suffix(settings(0), kMinutes, 4),                       // 21 voltage period
    suffix(settings(1), kMinutes, 4),                       // 22 temperature period
    suffix(settings(2), kMinutes, 4),                       // 23 pressure period
    suffix(settings(3), kMinutes, 4),                       // 24 time sync period
    suffix(settings(4), kMinutes, 4),                       // 25 log period
    suffix(settings(5), kSeconds, 4),                       // 26 backlight on-time
    asReceived(settings(6)),                                // 27 backlight brightness
    suffix(settings(7), kMinutes, 4),                       // 28 screen on-time
    asReceived(settings(8)),                                // 29 screen contrast
    {.rule = Rule::Suffix, .target = settings(9), .unit = kPercent, .position = 2, .map = kFlashlight},  // 30 flashlight
    suffix(settings(10), kSeconds, 4),                      // 31 accumulation time
    suffix({D::Background, 0}, kMicroR, 6),                 // 32 background
    asReceived(settings(11)),                               // 33 pulses per minute
    suffix(settings(12), kMicroR, 6),                       // 34
    suffix(settings(13), kMicroR, 6),                       // 35
    suffix(settings(14), kMicroR, 6),                       // 36
    suffix(settings(15), kMicroR, 6),                       // 37
    suffix({D::TotalPulses, 0}, {" импульса(ов),"_cp1251, " pulse(s),"}, 11),   // 38
    suffix({D::PartialPulses, 0}, {" импульса(ов)"_cp1251, " pulse(s)"}, 11),  // 39
    joinPart(), joinPart(), joinLast({D::Climate, 0}, '/', 40),   // 40-42 temperature
    joinPart(), joinPart(), joinLast({D::Climate, 1}, '/', 43),   // 43-45 pressure
    suffix(settings(16), kMilliVolts, 5),                   // 46 battery
    suffix(settings(17), kMilliVolts, 5),                   // 47 warning
    suffix(settings(18), kMilliVolts, 5),                   // 48 shut-down
    suffix(settings(19), kMilliVolts, 5),                   // 49 charge start
    suffix(settings(20), kMilliVolts, 5),                   // 50 charge stop
    asReceived(settings(21)),                               // 51 charge cycles
    mapped(settings(22), kParticleSound),                   // 52
    mapped(settings(23), kSignalType),                      // 53
    mapped(settings(24), kSignalType),                      // 54
    {.rule = Rule::ChargeCurrent, .target = settings(25)},  // 55
    suffix(settings(26), kMegaBytes, 5),                    // 56 card free
    suffix(settings(27), kMegaBytes, 5),                    // 57 card total
};

// The unit goes after max(P-1, D) characters, D being the run of leading digits, so a
// number longer than the usual position keeps all its digits before the unit.
std::string withUnit(std::string_view field, std::string_view unit, int position) {
    const auto digits = static_cast<std::size_t>(
        std::find_if(field.begin(), field.end(), [](char c) { return c < '0' || c > '9'; }) - field.begin());
    const std::size_t at = std::min(field.size(), std::max(static_cast<std::size_t>(position - 1), digits));
    std::string text(field.substr(0, at));
    text += unit;
    text += field.substr(at);
    return text;
}

// Each substitution in turn over the whole text; a replacement is never searched again.
// One pass per substitution, so a long crafted field costs linear time.
std::string applyMap(std::string text, std::span<const Substitution> map, Language language) {
    for (const auto& [from, words] : map) {
        const std::string_view to = words.in(language);
        std::string out;
        out.reserve(text.size());
        std::size_t pos = 0;
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
            out.append(text, pos, at - pos).append(to);
            pos = at + from.size();
        }
        text = std::move(out.append(text, pos));
    }
    return text;
}

// Decimal text plus or minus one; digits only, no sign, never below zero on minus.
std::string stepDecimal(std::string digits, int step) {
    int i = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0) digits.insert(digits.begin(), '1');
        else ++digits[static_cast<std::size_t>(i)];
    } else {
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '0'; --i) digits[static_cast<std::size_t>(i)] = '9';
        --digits[static_cast<std::size_t>(i)];
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    }
    return digits;
}

// integer × 400 + 100 with " мА" (" mA"). Done on the decimal text, so a number of any length
// gives the exact current instead of an overflowed one.
std::string chargeCurrent(std::string_view field, Language language) {
    bool negative = false;
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
        negative = field[0] == '-';
        field.remove_prefix(1);
    }
    const auto end = std::find_if(field.begin(), field.end(), [](char c) { return c < '0' || c > '9'; });
    std::string digits(field.begin(), end);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) {
        negative = false;
        digits.assign(1, '0');
    }

    // times 4
    std::string times4(digits.size() + 1, '0');
    int carry = 0;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const std::size_t i = digits.size() - 1 - k;
        const int v = (digits[i] - '0') * 4 + carry;
        times4[i + 1] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    times4[0] = static_cast<char>('0' + carry);
    times4.erase(0, std::min(times4.find_first_not_of('0'), times4.size() - 1));

    // n*400+100 = (4n+1)*100; for negative n it is -((4|n|-1)*100)
    std::string text(negative ? 1 : 0, '-');
    text += stepDecimal(std::move(times4), negative ? -1 : +1);
    text += "00";
    text += Words{" мА"_cp1251, " mA"}.in(language);
    return text;
}

}  // namespace

bool isCompleteStatusReply(std::string_view reply) {
    return reply.size() == kReplySize && std::count(reply.begin(), reply.end(), ':') >= kReplyFieldCount - 1;
}

std::vector<DisplayUpdate> decodeStatusReply(std::string_view reply, Language language) {
    const auto fields = splitReplyFields(reply);
    std::vector<DisplayUpdate> updates;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldRule& rule = kFields[i];
        const std::string& field = fields[i];
        switch (rule.rule) {
            case Rule::JoinPart:
                break;
            case Rule::AsReceived:
                updates.push_back({*rule.target, field});
                break;
            case Rule::Suffix:
                if (!field.empty()) updates.push_back({*rule.target, applyMap(withUnit(field, rule.unit.in(language), rule.position), rule.map, language)});
                break;
            case Rule::Map:
                updates.push_back({*rule.target, applyMap(field, rule.map, language)});
                break;
            case Rule::JoinLast: {
                std::string text = fields[static_cast<std::size_t>(rule.firstField - 1)];
                for (std::size_t k = static_cast<std::size_t>(rule.firstField); k <= i; ++k) text += rule.separator + fields[k];
                updates.push_back({*rule.target, std::move(text)});
                break;
            }
            case Rule::ChargeCurrent:
                updates.push_back({*rule.target, chargeCurrent(field, language)});
                break;
        }
    }
    return updates;
}

}  // namespace kestrion
