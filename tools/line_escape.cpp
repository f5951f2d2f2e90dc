/*
 * Turns a Windows-1251 text into one line of UTF-8, converting each run of plain characters in one
 * go and writing the escapes between the runs.
 */
#include "line_escape.h"

#include <cstdio>

#include "protocol/cp1251_text.h"

namespace kestrion {

std::string escapeLine(std::string_view cp1251) {
    std::string out;
    std::size_t plainStart = 0;
    const auto flushPlain = [&](std::size_t end) { out += cp1251ToUtf8(cp1251.substr(plainStart, end - plainStart)); };
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp1251[i]);
        // Bytes from 0x80 up are not escaped here; they stay in the plain run for cp1251ToUtf8.
        if (c >= 0x20 && c != '\\') continue;
        flushPlain(i);
        plainStart = i + 1;
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default: {
                // Backslash, x, two digits and the terminating zero: byte 0x02 gives \x02.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            }
        }
    }
    flushPlain(cp1251.size());
    return out;
}

}  // namespace kestrion
