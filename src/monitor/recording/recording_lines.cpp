#include "monitor/recording/recording_lines.h"

namespace kestrion {

LinesRead readLines(std::string_view text, ColumnMap& columns, RecordedColumns& rows, std::size_t longestRow) {
    LinesRead read;
    RecordedRow reading;
    for (std::size_t start = 0; start < text.size();) {
        const RowScan row = columns.scan(text.substr(start));  // its end and its commas at once
        auto line = text.substr(start, row.length);
        start += row.length + 1;
        if (line.size() > longestRow) {
            ++read.skipped;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t commas = row.commas;
        if (line.substr(0, 3) == "\xEF\xBB\xBF") {  // a byte order mark, from a spreadsheet
            line.remove_prefix(3);
            commas = columns.scan(line).commas;
        }
        if (line.empty()) continue;
        // A header is never a reading (its time cell is a name), so rows are asked first.
        std::size_t badCells = 0;
        if (columns.readScanned(line, commas, reading, badCells)) {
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
