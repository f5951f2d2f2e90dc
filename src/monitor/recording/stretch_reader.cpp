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

std::optional<std::size_t> StretchReader::claim(bool front) {
    std::uint64_t ends = unclaimed_.load();
    for (;;) {
        const std::uint64_t first = ends >> 32, end = ends & 0xFFFFFFFF;
        if (first >= end) return std::nullopt;
        const std::uint64_t claimed = front ? (first + 1) << 32 | end : first << 32 | (end - 1);
        if (unclaimed_.compare_exchange_weak(ends, claimed)) return front ? first : end - 1;
    }
}

void StretchReader::readFromTheBack() {
    while (const auto i = claim(false)) {
        Stretch& s = stretches_[*i];
        s.read = readLines(s.text, s.columns, s.rows, longestRow_);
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
    unclaimed_ = count;
    // Made at the first text long enough, so that a short recording starts no thread.
    while (helpers_.size() < helperCount_) helpers_.push_back(std::make_unique<HelperThread>());
    for (const auto& helper : helpers_) helper->start([this] { readFromTheBack(); });
    meanwhile();

    LinesRead all;
    // A stretch's counts added to the rest; false once it stopped at a header naming a column twice.
    const auto add = [&all](const LinesRead& read) {
        all.skipped += read.skipped;
        all.badCells += read.badCells;
        all.header |= read.header;
        all.duplicateColumn = read.duplicateColumn;
        return all.duplicateColumn.empty();
    };
    // The caller's stretches follow one another, so its lines go straight on with its columns.
    std::size_t mine = 0;  // one past the caller's last
    while (const auto i = claim(true)) {
        mine = *i + 1;
        if (!add(readLines(stretches_[*i].text, columns, rows, longestRow_))) break;
    }
    for (const auto& helper : helpers_) helper->finish();
    if (!all.duplicateColumn.empty()) return all;  // nothing after it is read

    // A helper's stretch after a header that changed the columns was read with the columns
    // before it: it is read again, after it.
    for (std::size_t i = mine; i < count; ++i) {
        Stretch& s = stretches_[i];
        if (all.header) {
            s.read = readLines(s.text, columns, rows, longestRow_);
        } else {
            rows.append(s.rows);
            std::swap(columns, s.columns);
        }
        if (!add(s.read)) break;
    }
    return all;
}

}  // namespace kestrion
