/*
 * Cuts a reply into text fields at its colons and reads single fields as numbers on request. A
 * short or malformed reply shows up as missing fields or an empty optional, never as an exception
 * of its own.
 */
#include "protocol/reply_fields.h"

#include <charconv>

namespace kestrion {

std::vector<std::string> splitReplyFields(std::string_view reply) {
    std::vector<std::string> fields;
    for (int n = 1; n < kReplyFieldCount; ++n) {
        const auto colon = reply.find(':');
        // "12:5" yields just "12", since no colon closes the "5". Empty fields between colons are
        // kept, so later fields hold their positions.
        if (reply.empty() || colon == std::string_view::npos) return fields;
        fields.emplace_back(reply.substr(0, colon));
        reply.remove_prefix(colon + 1);
    }
    fields.emplace_back(reply);
    return fields;
}

// The characters are checked first because from_chars alone would also take "1e5" or "inf". "+-5"
// fails too, as only one sign is skipped.
std::optional<double> parseReplyNumber(std::string_view text, bool signedValue, bool decimalPoint) {
    std::string_view digits = text;
    if (signedValue && !digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    int points = 0, count = 0;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') ++count;
        else if (c == '.' && decimalPoint) ++points;
        else return std::nullopt;
    }
    if (count == 0 || points > 1) return std::nullopt;
    // from_chars knows no leading '+'; it reads '.' whatever the locale.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for a double ends here as none.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> replyNumber(const std::vector<std::string>& fields, NumberField number) {
    const auto index = static_cast<std::size_t>(number.field - 1);
    if (index >= fields.size()) return std::nullopt;
    std::string_view text = fields[index];
    // The meter fills its fixed-size reply after the last field.
    if (number.field == kReplyFieldCount) text = text.substr(0, text.find_last_not_of(" \r\n") + 1);
    // If the last field is all padding, npos + 1 wraps to 0 and the empty text is refused.
    return parseReplyNumber(text, number.signedValue, number.decimalPoint);
}

}  // namespace kestrion
