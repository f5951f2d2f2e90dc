#pragma once
// Readings kept as compact columns, so that a year of one-second readings fits in memory:
// the time in seconds, the offset in minutes, the counters as doubles and every other
// quantity as a float (seven significant digits, more than the meter gives), NaN where the
// reading has none. Only the quantities asked for are kept; the others read as none.
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "monitor/reading.h"
#include "monitor/recording/column_allocator.h"

namespace kestrion {

using QuantitySet = std::bitset<kQuantityCount>;
inline const QuantitySet kAllQuantities = QuantitySet().set();

// A row as a recording's reader reads it: plain numbers, NaN for a value it has none of, so
// that the columns take it without a Reading's optionals in between.
struct RecordedRow {
    std::int64_t seconds = 0;  // since 1970, UTC
    int utcOffsetMinutes = 0;
    std::array<double, kQuantityCount> values{};
};

class RecordedColumns {
public:
    RecordedColumns() : RecordedColumns(kAllQuantities) {}
    explicit RecordedColumns(QuantitySet kept);
    QuantitySet kept() const { return kept_; }

    std::size_t size() const { return seconds_.size(); }
    bool empty() const { return seconds_.empty(); }
    void reserve(std::size_t rows);
    void append(const Reading& reading);
    // Of the quantities kept. Inline: it runs for every row a recording's reader reads.
    void append(const RecordedRow& row) {
        seconds_.push_back(row.seconds);
        offsets_.push_back(static_cast<std::int16_t>(row.utcOffsetMinutes));
        for (const auto q : keptNarrow_) narrow_[q].push_back(static_cast<float>(row.values[q]));
        for (const auto q : keptWide_) wide_[q].push_back(row.values[q]);
    }
    void append(const RecordedColumns& more);  // keeping the same quantities
    void clear();                              // keeping the memory

    // Whether a value can be kept: a float holds no more than about 3.4e38, and a dose rate
    // lies from 0 to kMostDoseRate.
    static constexpr double kMostDoseRate = 1e6;
    // A dose rate is never negative, and the meter's five digits reach 99999 µR/h: anything
    // far beyond is no reading, and would swamp every mean it entered.
    static bool fits(Quantity quantity, double value) {
        if (quantity == Quantity::DoseRate) return value >= 0 && value <= kMostDoseRate;
        return wide(static_cast<std::size_t>(quantity)) || std::abs(value) <= std::numeric_limits<float>::max();
    }

    Reading at(std::size_t row) const;  // the numbers as they were read
    // As kept, a float widened (745.2 is 745.2000122): for sums and charts.
    std::int64_t seconds(std::size_t row) const { return seconds_[row]; }  // since 1970, UTC
    int utcOffsetMinutes(std::size_t row) const { return offsets_[row]; }
    std::optional<double> value(Quantity quantity, std::size_t row) const {
        const double v = valueOrNaN(quantity, row);
        return v == v ? std::optional(v) : std::nullopt;  // NaN is unequal to itself
    }
    double valueOrNaN(Quantity quantity, std::size_t row) const {  // for loops over millions of rows
        const auto q = static_cast<std::size_t>(quantity);
        if (!kept_[q]) return std::numeric_limits<double>::quiet_NaN();
        return narrow_[q].empty() ? wide_[q][row] : static_cast<double>(narrow_[q][row]);
    }

private:
    // Pulse counters run into the tens of millions, past a float's exact integers.
    static bool wide(std::size_t quantity) {
        const auto q = static_cast<Quantity>(quantity);
        return q == Quantity::TotalPulses || q == Quantity::SessionPulses;
    }

    QuantitySet kept_;
    std::vector<std::size_t> keptNarrow_, keptWide_;  // the same, for loops
    Column<std::int64_t> seconds_;
    Column<std::int16_t> offsets_;
    std::array<Column<float>, kQuantityCount> narrow_;  // empty for the wide ones and those not kept
    std::array<Column<double>, kQuantityCount> wide_;   // empty for the narrow ones and those not kept
};

}  // namespace kestrion
