#pragma once
// Which quantity each column of a recording holds, from its header line; our own order before
// any header. Cells of quantities not kept are passed over unread, but a row must still have
// every cell.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "monitor/reading.h"
#include "monitor/recording/cell_number.h"
#include "monitor/recording/recorded_columns.h"
#include "monitor/recording/row_scanner.h"
#include "monitor/recording/time_cells.h"

namespace kestrion {

class ColumnMap {
public:
    explicit ColumnMap(QuantitySet keep);

    // A header names the time column (quoted or not); no row of readings holds letters like these.
    static bool isHeader(std::string_view line);
    // Reads the columns' names; a name that stands twice is returned, and the header is not
    // taken. An empty name may stand more than once.
    std::string_view readHeader(std::string_view line);
    // Whether rows read the same with both.
    bool readsAlike(const ColumnMap& other) const { return map_ == other.map_; }
    // The row as read; false when it is no reading. Cells that are no value are counted.
    bool read(std::string_view line, RecordedRow& row, std::size_t& badCells) {
        const RowScan scanned = scan(line);
        return scanned.length == line.size() && readScanned(line, scanned.commas, row, badCells);
    }
    // The line at the start of `text`, its commas kept for readScanned(), in one pass.
    RowScan scan(std::string_view text) { return scanRow(text, commas_.data() + kGuard, commas_.size() - 2 * kGuard); }
    // read() of the line scanned last, which may have lost its last byte (a CR) since.
    // Inline: it runs for every row.
    bool readScanned(std::string_view line, std::size_t commaCount, RecordedRow& row, std::size_t& badCells);

private:
    static constexpr int kNotOurs = -1;
    static constexpr int kTimeColumn = -2;

    void findCellsRead();

    QuantitySet keep_;
    std::vector<std::size_t> keptList_;
    std::vector<int> map_;
    std::vector<std::pair<std::size_t, int>> cellsRead_;  // column and role
    // The places of the commas up to the end of the last cell read, written for every row. The
    // parts of a long stretch are read at once, each with its own columns: a cache line shared
    // by their places would pass between the cores on every row, so a line's room lies around.
    static constexpr std::size_t kGuard = 64 / sizeof(std::size_t);
    std::vector<std::size_t> commas_;
    TimeCells times_;
};

inline bool ColumnMap::readScanned(std::string_view line, std::size_t commaCount, RecordedRow& row, std::size_t& badCells) {
    const std::size_t cells = map_.size();
    const std::size_t* const commas = commas_.data() + kGuard;
    if (commaCount + 1 != cells) return false;
    for (const auto q : keptList_) row.values[q] = kNoCellNumber;
    bool timed = false;
    for (const auto& [column, role] : cellsRead_) {
        const std::size_t start = column == 0 ? 0 : commas[column - 1] + 1;
        const std::size_t end = column + 1 < cells ? commas[column] : line.size();
        const std::string_view cell(line.data() + start, end - start);
        if (role == kTimeColumn) {
            if (!times_.read(cell, row.seconds, row.utcOffsetMinutes)) return false;
            timed = true;
        } else if (!cell.empty()) {
            // A cell that is no value of its column is a missing value, as an empty one is:
            // so a row reads alike whichever of its cells a reader reads (stats reads few).
            const double value = cellNumber(cell);
            if (value != value || !RecordedColumns::fits(static_cast<Quantity>(role), value)) {  // NaN: no number
                ++badCells;
                continue;
            }
            row.values[static_cast<std::size_t>(role)] = value;
        }
    }
    return timed;
}

}  // namespace kestrion
