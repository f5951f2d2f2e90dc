#include "monitor/recording/csv_format.h"

#include "monitor/number_format.h"

namespace kestrion {

std::string csvHeader() {
    std::string header = "time";
    for (const auto& q : quantities()) {
        header += ',';
        header += q.key;
    }
    return header;
}

std::string csvRow(const Reading& reading) {
    std::string row = isoTime(reading.time, reading.utcOffsetMinutes);
    for (const auto& value : reading.values) {
        row += ',';
        if (value) row += formatNumber(*value);
    }
    return row;
}

}  // namespace kestrion
