#include "monitor/recording/recorded_columns.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrion {

RecordedColumns::RecordedColumns(QuantitySet kept) : kept_(kept) {
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        if (kept_[q]) (wide(q) ? keptWide_ : keptNarrow_).push_back(q);
    }
}

void RecordedColumns::reserve(std::size_t rows) {
    seconds_.reserve(rows);
    offsets_.reserve(rows);
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        if (kept_[q]) wide(q) ? wide_[q].reserve(rows) : narrow_[q].reserve(rows);
    }
}

void RecordedColumns::append(const Reading& reading) {
    RecordedRow row;
    row.seconds = std::chrono::duration_cast<std::chrono::seconds>(reading.time.time_since_epoch()).count();
    row.utcOffsetMinutes = reading.utcOffsetMinutes;
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        row.values[q] = reading.values[q].value_or(std::numeric_limits<double>::quiet_NaN());
    }
    append(row);
}

void RecordedColumns::append(const RecordedColumns& more) {
    seconds_.insert(seconds_.end(), more.seconds_.begin(), more.seconds_.end());
    offsets_.insert(offsets_.end(), more.offsets_.begin(), more.offsets_.end());
    for (const auto q : keptNarrow_) narrow_[q].insert(narrow_[q].end(), more.narrow_[q].begin(), more.narrow_[q].end());
    for (const auto q : keptWide_) wide_[q].insert(wide_[q].end(), more.wide_[q].begin(), more.wide_[q].end());
}

void RecordedColumns::clear() {
    seconds_.clear();
    offsets_.clear();
    for (auto& column : narrow_) column.clear();
    for (auto& column : wide_) column.clear();
}

Reading RecordedColumns::at(std::size_t row) const {
    Reading r;
    r.time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds_[row]));
    r.utcOffsetMinutes = offsets_[row];
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        if (!kept_[q]) continue;
        if (wide(q) || std::isnan(narrow_[q][row])) {
            r.values[q] = value(static_cast<Quantity>(q), row);
            continue;
        }
        // The float's shortest decimal is the number as it was read: 745.2, not 745.2000122.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, narrow_[q][row]).ptr;
        double exact = 0;
        std::from_chars(text, end, exact);
        r.values[q] = exact;
    }
    return r;
}

}  // namespace kestrion
