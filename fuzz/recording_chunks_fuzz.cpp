// The recording reader with tiny chunks, stretches and rows, against a plain line-by-line
// reader written here: the same rows in the same order, the same lines skipped, the same
// stop at a header naming a column twice, and each row's time as it reads alone. A cancel
// leaves a prefix of the rows. Every chunk of more than a few dozen bytes is read in
// stretches, on up to three helper threads.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "monitor/recording/column_map.h"
#include "monitor/recording/recording.h"

namespace {

using namespace kestrion;

// A row's time read alone, with no day or minute known from the rows before it.
void timeAsAlone(std::string_view header, std::string_view line, const RecordedRow& row) {
    ColumnMap alone(kAllQuantities);
    if (!header.empty()) alone.readHeader(header);
    RecordedRow single;
    std::size_t badCells = 0;
    if (!alone.read(line, single, badCells) || single.seconds != row.seconds ||
        single.utcOffsetMinutes != row.utcOffsetMinutes) {
        std::abort();
    }
}

Recording lineByLine(std::string_view text, std::size_t longestRow) {
    Recording r;
    ColumnMap columns(kAllQuantities);
    std::string_view header;  // the last one taken
    RecordedRow row;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() > longestRow) {
            ++r.skipped;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.empty()) continue;
        std::size_t badCells = 0;  // of a reading; a line that is none has no cells
        if (columns.read(line, row, badCells)) {
            timeAsAlone(header, line, row);
            r.badCells += badCells;
            r.readings.append(row);
        } else if (ColumnMap::isHeader(line)) {
            r.duplicateColumn = columns.readHeader(line);
            if (!r.duplicateColumn.empty()) break;
            header = line;
        } else {
            ++r.skipped;
        }
    }
    return r;
}

bool sameRow(const RecordedColumns& a, const RecordedColumns& b, std::size_t row) {
    if (a.seconds(row) != b.seconds(row) || a.utcOffsetMinutes(row) != b.utcOffsetMinutes(row)) return false;
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        const double x = a.valueOrNaN(static_cast<Quantity>(q), row), y = b.valueOrNaN(static_cast<Quantity>(q), row);
        if (x != y && !(std::isnan(x) && std::isnan(y))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    ReadSizes sizes;
    sizes.chunk = 1 + data[0] % 64;
    sizes.helpers = data[0] / 64;  // 0 to 3, whatever the cores
    sizes.sharedFrom = 1 + data[1] % 64;
    sizes.longestRow = 1 + data[2] % 160;
    const int cancelAt = data[3] < 32 ? data[3] : -1;  // the progress call that cancels
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

    int calls = 0;
    std::istringstream in(text);
    const Recording read = readRecording(in, text.size(), [&](double) { return calls++ != cancelAt; }, kAllQuantities, sizes);
    const Recording expected = lineByLine(text, sizes.longestRow);

    const auto& rows = read.readings;
    if (read.cancelled) {
        if (rows.size() > expected.readings.size()) std::abort();
    } else if (rows.size() != expected.readings.size() || read.skipped != expected.skipped ||
               read.badCells != expected.badCells || read.duplicateColumn != expected.duplicateColumn) {
        std::abort();
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!sameRow(rows, expected.readings, row)) std::abort();
    }
    return 0;
}
