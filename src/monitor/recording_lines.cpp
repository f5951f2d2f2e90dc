#include "monitor/recording_lines.h"

#include <algorithm>

namespace kestrion {

LinesRead readLines(std::string_view text, ColumnMap& columns, RecordedColumns& rows, std::size_t longestRow) {
    LinesRead read;
    Reading reading;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        auto line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() > longestRow) {
            ++read.skipped;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte order mark, from a spreadsheet
        if (line.empty()) continue;
        // A header is never a reading (its time cell is a name), so rows are asked first.
        std::size_t badCells = 0;
        if (columns.read(line, reading, badCells)) {
            read.badCells += badCells;
            rows.append(reading);
        } else if (ColumnMap::isHeader(line)) {
            const ColumnMap before = columns;
            read.duplicateColumn = columns.readHeader(line);
            read.header |= !columns.readsAlike(before);
            if (!read.duplicateColumn.empty()) break;
        } else {
            ++read.skipped;
        }
    }
    return read;
}

}  // namespace kestrion
