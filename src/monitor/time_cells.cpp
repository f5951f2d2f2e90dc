#include "monitor/time_cells.h"

#include <chrono>

namespace kestrion {

std::optional<std::pair<std::int64_t, int>> TimeCells::readAnew(std::string_view cell) {
    const auto time = parseIsoTime(cell);
    if (!time) return std::nullopt;
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(time->first.time_since_epoch()).count();
    // A time without an offset is local, and only a full reading knows that day's offset.
    if (cell.size() > 19 && cell[19] != '.') {
        std::memcpy(date_.data(), cell.data(), date_.size());
        zone_.assign(cell.substr(19));
        dayStart_ = seconds - (isoDigits(cell, 11, 2) * 3600 + isoDigits(cell, 14, 2) * 60 + isoDigits(cell, 17, 2));
        offset_ = time->second;
    }
    return std::pair{seconds, time->second};
}

}  // namespace kestrion
