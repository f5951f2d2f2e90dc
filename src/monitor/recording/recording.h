#pragma once
// A CSV recording of the monitor (kestrion-cli monitor or the monitor window) read back in one
// pass over its bytes. The header gives the columns by name, so another column order reads
// too and unknown columns are passed over; rows that are no reading are counted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "monitor/iso_time.h"
#include "monitor/recording/recorded_columns.h"

namespace kestrion {

struct Recording {
    RecordedColumns readings;
    std::size_t skipped = 0;  // rows that are no reading
    std::size_t badCells = 0;  // of the cells read, those that are no value of their column: missing values
    bool cancelled = false;
    // A header that names a column twice: which column would be meant is unknown, so the
    // reading stops there (the rows before it are kept, and told of).
    std::string duplicateColumn;
};

// Threads worth adding to the caller's for a long recording: one for each core it may also
// run on, up to three (past four threads, reading the next chunk takes longer than the others
// take to read this one).
std::size_t helpersWorthHaving();

// How a recording is read: a chunk at a time, the lines of a chunk from `sharedFrom` bytes on
// `helpers` more threads, and no row longer than `longestRow`. Tests make them tiny, to reach
// every path. A chunk of 4 MiB keeps four threads at work a millisecond between hand-offs: at
// 1 MiB, they spent a fifth of a year's reading handing over and waiting.
struct ReadSizes {
    std::size_t chunk = 4 << 20;
    std::size_t sharedFrom = 256 * 1024;
    std::size_t longestRow = 64 * 1024;
    std::size_t helpers = helpersWorthHaving();
};

// `totalBytes` (0 when unknown) sizes the columns up front and scales the progress, which
// is told the share read now and then and stops the reading by returning false. Only the
// quantities in `keep` are read and kept: what a sum needs is read at the speed of the file.
Recording readRecording(std::istream& in, std::uint64_t totalBytes = 0,
                        const std::function<bool(double share)>& progress = {}, QuantitySet keep = kAllQuantities,
                        ReadSizes sizes = {});

// Rows [from, to) written out again as the monitor writes them, header first, each line to
// `write` with its '\n'; a row without a single value (a missed reading) is left out.
// Returns the rows written.
std::size_t writeRecording(const RecordedColumns& readings, std::size_t from, std::size_t to,
                           const std::function<void(std::string_view line)>& write);

// A row of the monitor's own column order read back; none for a header, a foreign or broken row.
std::optional<Reading> readingFromCsvRow(std::string_view row);

}  // namespace kestrion
