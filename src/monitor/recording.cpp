#include "monitor/recording.h"

#include <limits>
#include <string>
#include <vector>

#include "monitor/csv_format.h"

namespace kestrion {

namespace {

// Far longer than any row of ours: a longer line is skipped unread, so that a file of one
// endless line costs no more memory than this.
constexpr std::streamsize kLongestRow = 64 * 1024;

}  // namespace

Recording readRecording(std::istream& in) {
    Recording recording;
    const std::string header = csvHeader();
    std::vector<char> buffer(static_cast<std::size_t>(kLongestRow) + 1);
    while (in.getline(buffer.data(), kLongestRow + 1) || in.gcount() > 0) {
        if (in.fail() && !in.eof()) {  // no end of line within the longest row
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            ++recording.skipped;
            continue;
        }
        std::string line(buffer.data());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line == header) continue;
        if (auto reading = readingFromCsvRow(line)) recording.readings.push_back(*reading);
        else ++recording.skipped;
    }
    return recording;
}

}  // namespace kestrion
