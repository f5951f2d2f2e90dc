#pragma once
#include <array>
#include <cstring>
#include <cstdint>
#include <string_view>

#include "monitor/iso_time.h"

namespace kestrion {

// The time cells of a recording: the rows of a day share the date and the offset, and those
// of a minute its hour and minute, so those are read once, and of each row only the rest.
class TimeCells {
public:
    // Seconds since the epoch and the offset in minutes; false for a cell that is no time.
    // Out through references: an optional pair, filled on two paths and read back whole,
    // stalled every row. Inline: it runs for every row.
    bool read(std::string_view cell, std::int64_t& seconds, int& offset) {
        if (zoneLength_ != 0 && cell.size() == 19 + zoneLength_ && sameZone(cell.data() + 19)) {
            // The rows of a minute follow one another: of those only the seconds are read.
            if (std::memcmp(cell.data(), minute_.data(), minute_.size()) == 0 && cell[16] == ':') {
                const int s = isoDigits(cell, 17, 2);
                if (s < 0 || s > 60) return false;
                seconds = minuteStart_ + s;
                offset = offset_;
                return true;
            }
            if (std::memcmp(cell.data(), minute_.data(), 10) == 0 && cell[10] == 'T' && cell[13] == ':' && cell[16] == ':') {
                const int h = isoDigits(cell, 11, 2), m = isoDigits(cell, 14, 2), s = isoDigits(cell, 17, 2);
                if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60) return false;
                minuteStart_ = dayStart_ + h * 3600 + m * 60;
                std::memcpy(minute_.data() + 10, cell.data() + 10, minute_.size() - 10);
                seconds = minuteStart_ + s;
                offset = offset_;
                return true;
            }
        }
        return readAnew(cell, seconds, offset);
    }

private:
    bool readAnew(std::string_view cell, std::int64_t& seconds, int& offset);  // and remember its day
    // Compared inline for "+01:00": a memcmp of a length known only when running is a call.
    bool sameZone(const char* zone) const {
        return zoneLength_ == 6 ? std::memcmp(zone, zone_.data(), 6) == 0 : std::memcmp(zone, zone_.data(), zoneLength_) == 0;
    }

    std::array<char, 16> minute_{};  // "2026-12-16T15:40", once a time with an offset was read
    std::array<char, 8> zone_{};     // "Z" or "+01:00"; a longer one is read anew each time
    std::size_t zoneLength_ = 0;     // none until a day is known: no date matches then
    std::int64_t dayStart_ = 0, minuteStart_ = 0;
    int offset_ = 0;
};

}  // namespace kestrion
