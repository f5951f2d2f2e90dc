#include "monitor/recording/recording_tail.h"

#include <fstream>
#include <sstream>

#include "monitor/file_path.h"
#include "monitor/iso_time.h"
#include "monitor/recording/recording.h"

namespace kestrion {
namespace {

constexpr std::streamoff kFirstStep = 64 * 1024;  // doubled at each step back, so the copying stays linear

// The time of a row, from its first cell.
std::optional<std::int64_t> rowSeconds(std::string_view line) {
    const auto moment = parseIsoTime(line.substr(0, line.find(',')));
    if (!moment) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(moment->first.time_since_epoch()).count();
}

}  // namespace

RecordedColumns readingsAfter(const std::string& path, std::int64_t afterSeconds) {
    std::ifstream in(filePath(path), std::ios::binary);
    std::string header;
    if (!in || !std::getline(in, header)) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    const auto firstRow = static_cast<std::streamoff>(header.size() + 1);
    // Back a step at a time until the stretch begins with a row at or before the time.
    std::string tail;
    std::streamoff from = end, step = kFirstStep;
    while (from > firstRow) {
        const std::streamoff start = std::max(firstRow, from - step);
        std::string read(static_cast<std::size_t>(from - start), '\0');
        in.seekg(start);
        if (!in.read(read.data(), static_cast<std::streamsize>(read.size()))) return {};
        tail.insert(0, read);
        from = start;
        step *= 2;
        // The first whole line read so far; one cut at the stretch's start is part of an earlier row.
        const std::size_t lineStart = from == firstRow ? 0 : tail.find('\n') + 1;
        if (lineStart == 0 && from != firstRow) continue;
        const auto seconds = rowSeconds(std::string_view(tail).substr(lineStart));
        if (seconds && *seconds <= afterSeconds) {
            tail.erase(0, lineStart);
            break;
        }
    }
    std::istringstream rows(header + "\n" + tail);
    const Recording read = readRecording(rows);
    RecordedColumns after;
    for (std::size_t row = 0; row < read.readings.size(); ++row) {
        if (read.readings.seconds(row) > afterSeconds) after.append(read.readings.at(row));
    }
    return after;
}

}  // namespace kestrion
