#pragma once
// What a numeric entry field may hold: a number in one of four forms, or the start of one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// Digits; '+' or '-' then digits; '$' then hex digits; "0x" then hex digits (any case).
// A value outside 64 bits saturates; every range check treats it as out of range.
std::optional<std::int64_t> parseNumber(std::string_view text);

// The field's text so far could still become a number ("", "+", "-", "$", "0x").
bool isNumberStart(std::string_view text);

// One numeric entry field: keeps the last good text and the caret that went with it.
class NumericText {
public:
    struct Shown {
        std::string text;
        int caret;
    };

    explicit NumericText(std::string initial) : lastGood_{std::move(initial), 0} {}

    // After the user changed the text: keep it, turn empty into "0", or undo the change.
    Shown edited(const std::string& text, int caret);

private:
    Shown lastGood_;
};

}  // namespace kestrion
