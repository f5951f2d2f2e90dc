#pragma once
#include <array>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "monitor/iso_time.h"

namespace kestrion {

// The time cells of a recording: the rows of a day share the date and the offset, so those
// are read once, and of each row only its time of day.
class TimeCells {
public:
    // Seconds since the epoch and the offset in minutes; none for a cell that is no time.
    // Inline: it runs for every row.
    std::optional<std::pair<std::int64_t, int>> read(std::string_view cell) {
        if (cell.size() == 19 + zone_.size() && std::memcmp(cell.data(), date_.data(), date_.size()) == 0 &&
            cell[10] == 'T' && cell[13] == ':' && cell[16] == ':' && cell.substr(19) == zone_) {
            const int h = isoDigits(cell, 11, 2), m = isoDigits(cell, 14, 2), s = isoDigits(cell, 17, 2);
            if (h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 60) {
                return std::pair{dayStart_ + h * 3600 + m * 60 + s, offset_};
            }
            return std::nullopt;
        }
        return readAnew(cell);
    }

private:
    std::optional<std::pair<std::int64_t, int>> readAnew(std::string_view cell);  // and remember its day

    std::array<char, 10> date_{};  // "2026-12-16", once a time with an offset was read
    std::string zone_;
    std::int64_t dayStart_ = 0;
    int offset_ = 0;
};

}  // namespace kestrion
