#include "monitor/recording.h"

#include <string>

#include "monitor/csv_format.h"

namespace kestrion {

Recording readRecording(std::istream& in) {
    Recording recording;
    const std::string header = csvHeader();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line == header) continue;
        if (auto reading = readingFromCsvRow(line)) recording.readings.push_back(*reading);
        else ++recording.skipped;
    }
    return recording;
}

}  // namespace kestrion
