#pragma once
// The status reply split into its fields, and its number fields read as numbers: what the
// decoder, the settings' editors and the monitor's readings all take from a reply.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

inline constexpr int kReplyFieldCount = 57;
inline constexpr std::size_t kReplySize = 233;

// The reply fields as the decoder sees them: split at ':' up to field 56, field 57 is the
// rest. A text after the last ':' of a short reply is not a field and is dropped.
std::vector<std::string> splitReplyFields(std::string_view reply);

// A number field: where it stands (1-based) and what it may hold.
struct NumberField {
    int field;
    bool signedValue;   // a leading + or - is allowed
    bool decimalPoint;  // a decimal point is allowed
};

// The number fields a reading keeps.
namespace reply_number {
inline constexpr NumberField kDoseRate{32, false, false};  // µR/h
inline constexpr NumberField kPulsesPerMinute{33, false, false};
inline constexpr NumberField kMaxBackground{34, false, false};  // µR/h
inline constexpr NumberField kMeanLastMinute{35, false, false};
inline constexpr NumberField kMeanLogPeriod{36, false, false};
inline constexpr NumberField kMaxLogPeriod{37, false, false};
inline constexpr NumberField kTotalPulses{38, false, false};
inline constexpr NumberField kSessionPulses{39, false, false};
inline constexpr NumberField kTemperature{40, true, true};  // °C
inline constexpr NumberField kTemperatureMin{41, true, true};
inline constexpr NumberField kTemperatureMax{42, true, true};
inline constexpr NumberField kPressure{43, false, true};
inline constexpr NumberField kPressureMin{44, false, true};
inline constexpr NumberField kPressureMax{45, false, true};
inline constexpr NumberField kBatteryVoltage{46, false, false};  // mV
inline constexpr NumberField kChargeCycles{51, false, false};
inline constexpr NumberField kCardFree{56, false, false};  // MB
inline constexpr NumberField kCardTotal{57, false, false};  // MB
}  // namespace reply_number

// A decimal number as the reply writes it: digits, optionally one leading sign and one
// decimal point where allowed.
std::optional<double> parseReplyNumber(std::string_view text, bool signedValue, bool decimalPoint);

// The number in that field of the split reply; none when the reply is short of it or the
// field holds no such number. The padding after the last field is no part of it.
std::optional<double> replyNumber(const std::vector<std::string>& fields, NumberField number);

}  // namespace kestrion
