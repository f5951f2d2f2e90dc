#include "monitor/recording/time_cells.h"

#include <chrono>

namespace kestrion {

bool TimeCells::readAnew(std::string_view cell, std::int64_t& seconds, int& offset) {
    const auto time = parseIsoTime(cell);
    if (!time) return false;
    seconds = std::chrono::duration_cast<std::chrono::seconds>(time->first.time_since_epoch()).count();
    offset = time->second;
    // A time without an offset is local, and only a full reading knows that day's offset.
    const std::string_view zone = cell.size() > 19 ? cell.substr(19) : std::string_view();
    if (!zone.empty() && zone[0] != '.' && zone.size() <= zone_.size()) {
        std::memcpy(minute_.data(), cell.data(), minute_.size());
        std::memcpy(zone_.data(), zone.data(), zone.size());
        zoneLength_ = zone.size();
        minuteStart_ = seconds - isoDigits(cell, 17, 2);
        dayStart_ = minuteStart_ - (isoDigits(cell, 11, 2) * 3600 + isoDigits(cell, 14, 2) * 60);
        offset_ = offset;
    }
    return true;
}

}  // namespace kestrion
