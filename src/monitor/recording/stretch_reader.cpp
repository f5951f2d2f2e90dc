#include "monitor/recording/stretch_reader.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kestrion {

StretchReader::StretchReader(QuantitySet keep, std::size_t sharedFrom, std::size_t longestRow, std::size_t helpers)
    : sharedFrom_(sharedFrom), longestRow_(longestRow), helperCount_(helpers) {
    for (std::size_t i = 0; i < kStretchesEach * (1 + helperCount_); ++i) {
        stretches_.push_back({{}, ColumnMap(keep), RecordedColumns(keep), {}});
    }
}

LinesRead StretchReader::read(std::string_view text, ColumnMap& columns, RecordedColumns& rows,
                              const std::function<void()>& meanwhile) {
    if (text.empty() || text.size() < sharedFrom_) {
        meanwhile();
        return readLines(text, columns, rows, longestRow_);
    }
    const std::size_t count = stretches_.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {  // equal, each up to a line's end
        std::size_t end = std::max(start, text.size() / count * (i + 1));
        end = i + 1 == count ? text.size() : std::min(text.find('\n', end), text.size() - 1) + 1;
        Stretch& s = stretches_[i];
        s.text = text.substr(start, end - start);
        s.columns = columns;
        s.rows.clear();
        start = end;
    }
    firstRows_ = &rows;
    next_ = 0;
    // Made at the first text long enough, so that a short recording starts no thread.
    while (helpers_.size() < helperCount_) helpers_.push_back(std::make_unique<HelperThread>());
    for (const auto& helper : helpers_) helper->start([this] { readStretches(); });
    meanwhile();
    readStretches();  // all of them, without helpers
    for (const auto& helper : helpers_) helper->finish();

    // A stretch after a header that changed the columns was read with the columns before it:
    // it is read again, after it.
    LinesRead all;
    bool stale = false;
    for (std::size_t i = 0; i < count; ++i) {
        Stretch& s = stretches_[i];
        if (stale) {
            s.read = readLines(s.text, columns, rows, longestRow_);
        } else {
            if (i > 0) rows.append(s.rows);
            std::swap(columns, s.columns);
        }
        all.skipped += s.read.skipped;
        all.badCells += s.read.badCells;
        all.header |= s.read.header;
        stale |= s.read.header;
        if (!s.read.duplicateColumn.empty()) {
            all.duplicateColumn = s.read.duplicateColumn;
            break;
        }
    }
    return all;
}

void StretchReader::readStretches() {
    for (std::size_t i = next_++; i < stretches_.size(); i = next_++) {
        Stretch& s = stretches_[i];
        s.read = readLines(s.text, s.columns, i == 0 ? *firstRows_ : s.rows, longestRow_);
    }
}

}  // namespace kestrion
