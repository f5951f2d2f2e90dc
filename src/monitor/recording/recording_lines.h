#pragma once
// The lines of a recording read one after another: a reading, a header, or neither.
#include <cstddef>
#include <string>
#include <string_view>

#include "monitor/recording/column_map.h"
#include "monitor/recording/recorded_columns.h"

namespace kestrion {

// What a stretch of lines held besides its readings.
struct LinesRead {
    std::size_t skipped = 0;      // lines that are no reading
    std::size_t badCells = 0;     // in the readings
    bool header = false;          // one that changed the columns of the lines after it
    std::string duplicateColumn;  // a header naming a column twice: the reading stopped there
};

// Reads lines, each ended by '\n' but perhaps the last, appending their readings to `rows`.
// A line longer than `longestRow` is no reading, wherever it lies.
LinesRead readLines(std::string_view text, ColumnMap& columns, RecordedColumns& rows, std::size_t longestRow);

}  // namespace kestrion
