#pragma once
// What owners ask of a span of readings: the dose rate's count, minimum, mean and maximum,
// moving averages by time, the dose accumulated (trapezoids between readings, nothing across
// a gap), the pulses counted with the mean's uncertainty, and the same per hour or day.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

// Rows [from, to) of the columns.
struct RowSpan {
    std::size_t from = 0, to = 0;
};

// The rows timed from `fromSeconds` to `toSeconds`, both included, of a recording in time order.
RowSpan rowsBetween(const RecordedColumns& columns, std::int64_t fromSeconds, std::int64_t toSeconds);

// Whether the times never go back, so that a span of time is a span of rows.
bool inTimeOrder(const RecordedColumns& columns);

// The readings timed from `fromSeconds` to `toSeconds`, both included, in the recording's own
// order: for a recording whose times go back (a clock set wrong, then right), where the
// readings of a span of time are no span of rows.
RecordedColumns readingsBetween(const RecordedColumns& columns, std::int64_t fromSeconds, std::int64_t toSeconds);

// The quantities these statistics read: a recording read for them needs no other.
inline const QuantitySet kStatisticsQuantities =
    QuantitySet().set(static_cast<std::size_t>(Quantity::DoseRate)).set(static_cast<std::size_t>(Quantity::TotalPulses));

inline constexpr std::array<std::int64_t, 3> kMovingAverageSeconds = {60, 600, 3600};

struct DoseStatistics {
    std::size_t readings = 0;            // with a dose rate
    std::size_t firstRow = 0, lastRow = 0;  // of those, when there are any
    std::int64_t firstSeconds = 0;          // the first one's time
    double min = 0, max = 0;             // µR/h
    double mean = 0;                     // over time: the dose over the time covered
    double dose_uR = 0;                  // µR; 100 µR = 1 µSv
    double uncoveredSeconds = 0;         // in gaps, which add no dose
    std::optional<double> pulses;        // from the total-pulse counter; none without two counts
    std::optional<double> meanUncertaintyPercent;  // 100 / sqrt(pulses)
    std::array<std::optional<double>, kMovingAverageSeconds.size()> movingAverages;  // at the span's end
};

struct PeriodStatistics {
    std::int64_t startSeconds = 0;  // UTC of the period's local start
    int utcOffsetMinutes = 0;
    std::size_t readings = 0;
    double min = 0, mean = 0, max = 0, dose_uR = 0;
};

enum class StatisticsPeriod { Hour, Day };

// Which intervals between readings with a dose rate are gaps: longer than three times the
// median of the intervals around it, so that an outage is one while a change of the
// monitor's interval is none.
class Gaps {
public:
    Gaps(const RecordedColumns& columns, RowSpan span);
    // Whether the interval that ends at this row (from the reading with a dose rate before
    // it) is a gap; never for a row outside the span.
    bool endsAt(std::size_t row) const { return row >= from_ && row - from_ < gapAt_.size() && gapAt_[row - from_]; }

private:
    std::size_t from_;
    std::vector<bool> gapAt_;
};

DoseStatistics doseStatistics(const RecordedColumns& columns, RowSpan span);

// The statistics of the readings timed from `fromSeconds` to `toSeconds`, both included: a
// span of rows where the times are in order, else the readings picked one by one (a clock
// set back). Its rows are then those picked; `firstSeconds` tells the first one's time.
DoseStatistics statisticsBetween(const RecordedColumns& columns, std::int64_t fromSeconds, std::int64_t toSeconds);

// Per local hour or day; an interval between two readings counts where it begins.
std::vector<PeriodStatistics> periodStatistics(const RecordedColumns& columns, RowSpan span, StatisticsPeriod period);

// The mean dose rate of the `windowSeconds` up to each row of the span (NaN for a row without
// one), not reaching back across a gap or before the span. Floats, as the recording's own
// columns, so a chart draws it as one of them.
std::vector<float> movingAverage(const RecordedColumns& columns, RowSpan span, std::int64_t windowSeconds, const Gaps& gaps);

}  // namespace kestrion
