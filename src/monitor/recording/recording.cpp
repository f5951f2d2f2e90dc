#include "monitor/recording/recording.h"

#include <algorithm>

#include "monitor/recording/chunk_reader.h"
#include "monitor/recording/csv_format.h"
#include "monitor/recording/helper_thread.h"
#include "monitor/recording/stretch_reader.h"

namespace kestrion {
namespace {

// Rows reserved at most from the size told (over a year of ten-second readings): a size that
// lies, or a sparse file, must not reserve memory that is not there; beyond it the columns grow.
constexpr std::size_t kMostRowsReserved = std::size_t{4} << 20;

}  // namespace

std::size_t helpersWorthHaving() { return std::min<std::size_t>(3, HelperThread::sparedCores()); }

std::optional<Reading> readingFromCsvRow(std::string_view row) {
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    RecordedRow read;
    std::size_t badCells = 0;
    if (ColumnMap::isHeader(row) || !ColumnMap(kAllQuantities).read(row, read, badCells)) return std::nullopt;
    Reading reading;
    reading.time = std::chrono::system_clock::time_point(std::chrono::seconds(read.seconds));
    reading.utcOffsetMinutes = read.utcOffsetMinutes;
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        if (read.values[q] == read.values[q]) reading.values[q] = read.values[q];  // NaN: none
    }
    return reading;
}

Recording readRecording(std::istream& in, std::uint64_t totalBytes, const std::function<bool(double)>& progress,
                        QuantitySet keep, ReadSizes sizes) {
    Recording recording;
    recording.readings = RecordedColumns(keep);
    ColumnMap columns(keep);
    ChunkReader chunks(in, sizes.chunk, sizes.longestRow);
    StretchReader stretches(keep, sizes.sharedFrom, sizes.longestRow, sizes.helpers);
    bool sized = totalBytes == 0;
    chunks.readNext();
    while (const auto text = chunks.lines()) {
        const LinesRead read = stretches.read(*text, columns, recording.readings, [&] { chunks.readNext(); });
        recording.skipped += read.skipped;
        recording.badCells += read.badCells;
        if (!read.duplicateColumn.empty()) {  // nothing after it is read
            recording.duplicateColumn = read.duplicateColumn;
            break;
        }
        if (!sized) {
            // Sized once from the first chunk, so the columns never grow by copying.
            const double rows = static_cast<double>(totalBytes) * 1.02 * static_cast<double>(recording.readings.size()) /
                                static_cast<double>(chunks.bytesRead());
            recording.readings.reserve(static_cast<std::size_t>(std::min(rows, static_cast<double>(kMostRowsReserved))) + 1024);
            sized = true;
        }
        const double share = totalBytes ? std::min(1.0, static_cast<double>(chunks.bytesRead()) / totalBytes) : 0.0;
        if (progress && !progress(share)) {
            recording.cancelled = true;
            break;
        }
    }
    recording.skipped += chunks.longLines();
    return recording;
}

std::size_t writeRecording(const RecordedColumns& readings, std::size_t from, std::size_t to,
                           const std::function<void(std::string_view line)>& write) {
    write(csvHeader() + '\n');
    std::size_t written = 0;
    for (std::size_t row = from; row < to; ++row) {
        const Reading reading = readings.at(row);
        if (std::none_of(reading.values.begin(), reading.values.end(), [](const auto& v) { return v.has_value(); })) continue;
        write(csvRow(reading) + '\n');
        ++written;
    }
    return written;
}

}  // namespace kestrion
