#pragma once
// Turns one status reply (any bytes, any length) into the display updates it causes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/reply_fields.h"
#include "protocol/status_display.h"

namespace kestrion {

// Exactly 233 bytes holding the 56 separators of its 57 fields. Anything else (a meter
// at the wrong speed, another device, line noise) is not a status reply, whatever its length.
bool isCompleteStatusReply(std::string_view reply);

struct DisplayUpdate {
    DisplayTarget target;
    std::string text;  // Windows-1251
    bool operator==(const DisplayUpdate&) const = default;
};

// Updates in the order they arise; a display with no update keeps its text. The units and the
// words that stand for the meter's codes are in `language`; the meter's digits are as sent.
std::vector<DisplayUpdate> decodeStatusReply(std::string_view reply, Language language = Language::Russian);

}  // namespace kestrion
