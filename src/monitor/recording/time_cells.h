#pragma once
#include <array>
#include <cstring>
#include <cstdint>
#include <string_view>

#include "monitor/iso_time.h"

namespace kestrion {

// The time cells of a recording: the rows of a day share the date and the offset, so those
// are read once, and of each row only its time of day.
class TimeCells {
public:
    // Seconds since the epoch and the offset in minutes; false for a cell that is no time.
    // Out through references: an optional pair, filled on two paths and read back whole,
    // stalled every row. Inline: it runs for every row.
    bool read(std::string_view cell, std::int64_t& seconds, int& offset) {
        if (zoneLength_ != 0 && cell.size() == 19 + zoneLength_ &&
            std::memcmp(cell.data(), date_.data(), date_.size()) == 0 && cell[10] == 'T' && cell[13] == ':' &&
            cell[16] == ':' && sameZone(cell.data() + 19)) {
            const int h = isoDigits(cell, 11, 2), m = isoDigits(cell, 14, 2), s = isoDigits(cell, 17, 2);
            if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60) return false;
            seconds = dayStart_ + h * 3600 + m * 60 + s;
            offset = offset_;
            return true;
        }
        return readAnew(cell, seconds, offset);
    }

private:
    bool readAnew(std::string_view cell, std::int64_t& seconds, int& offset);  // and remember its day
    // Compared inline for "+01:00": a memcmp of a length known only when running is a call.
    bool sameZone(const char* zone) const {
        return zoneLength_ == 6 ? std::memcmp(zone, zone_.data(), 6) == 0 : std::memcmp(zone, zone_.data(), zoneLength_) == 0;
    }

    std::array<char, 10> date_{};  // "2026-12-16", once a time with an offset was read
    std::array<char, 8> zone_{};   // "Z" or "+01:00"; a longer one is read anew each time
    std::size_t zoneLength_ = 0;   // none until a day is known: no date matches then
    std::int64_t dayStart_ = 0;
    int offset_ = 0;
};

}  // namespace kestrion
