#include "monitor/dose_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrion {
namespace {

std::optional<double> doseRate(const RecordedColumns& c, std::size_t row) { return c.value(Quantity::DoseRate, row); }

// The µR between two readings, or none across a gap.
std::optional<double> doseBetween(const RecordedColumns& c, std::size_t a, std::size_t b, std::int64_t gap) {
    const auto seconds = c.seconds(b) - c.seconds(a);
    if (seconds <= 0 || seconds > gap) return std::nullopt;
    return (*doseRate(c, a) + *doseRate(c, b)) / 2 * static_cast<double>(seconds) / 3600;
}

// Visits each reading with a dose rate and the one with a dose rate before it (or none).
template <typename Visit>
void eachDoseRow(const RecordedColumns& c, RowSpan span, Visit visit) {
    std::optional<std::size_t> before;
    for (std::size_t row = span.from; row < span.to; ++row) {
        if (!doseRate(c, row)) continue;
        visit(row, before);
        before = row;
    }
}

std::int64_t periodLength(StatisticsPeriod period) { return period == StatisticsPeriod::Hour ? 3600 : 86400; }

// The UTC second at which the local period holding this row began.
std::int64_t periodStart(const RecordedColumns& c, std::size_t row, StatisticsPeriod period) {
    const std::int64_t offset = c.utcOffsetMinutes(row) * 60LL;
    const std::int64_t local = c.seconds(row) + offset;
    const std::int64_t length = periodLength(period);
    const std::int64_t start = local / length * length - (local % length < 0 ? length : 0);
    return start - offset;
}

// The mean dose rate of the window up to `last`, walking back no further than the span or a gap.
double averageUpTo(const RecordedColumns& c, RowSpan span, std::size_t last, std::int64_t windowSeconds, std::int64_t gap) {
    double sum = *doseRate(c, last);
    std::size_t count = 1;
    std::size_t newer = last;
    for (std::size_t row = last; row-- > span.from;) {
        const auto rate = doseRate(c, row);
        if (!rate) continue;
        if (c.seconds(row) <= c.seconds(last) - windowSeconds || c.seconds(newer) - c.seconds(row) > gap) break;
        sum += *rate;
        ++count;
        newer = row;
    }
    return sum / static_cast<double>(count);
}

}  // namespace

RowSpan rowsBetween(const RecordedColumns& c, std::int64_t from, std::int64_t to) {
    // The first row for which `earlier` no longer holds, by bisection.
    const auto before = [&](auto earlier) {
        std::size_t low = 0, high = c.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            earlier(middle) ? low = middle + 1 : high = middle;
        }
        return low;
    };
    const std::size_t first = before([&](std::size_t row) { return c.seconds(row) < from; });
    const std::size_t end = before([&](std::size_t row) { return c.seconds(row) <= to; });
    return {first, std::max(first, end)};
}

std::int64_t gapSeconds(const RecordedColumns& c, RowSpan span) {
    // Intervals are counted, not kept: a year of readings holds a handful of distinct ones,
    // mostly short; the rare long ones are kept to be sorted.
    constexpr std::int64_t kCounted = 4096;
    std::vector<std::size_t> counts(kCounted);
    std::vector<std::int64_t> longer;
    std::size_t intervals = 0;
    eachDoseRow(c, span, [&](std::size_t row, std::optional<std::size_t> before) {
        if (!before || c.seconds(row) <= c.seconds(*before)) return;
        const std::int64_t interval = c.seconds(row) - c.seconds(*before);
        interval < kCounted ? ++counts[static_cast<std::size_t>(interval)] : (longer.push_back(interval), 0u);
        ++intervals;
    });
    if (intervals == 0) return 0;
    std::size_t middle = intervals / 2;  // the index of the median in sorted order
    for (std::int64_t interval = 0; interval < kCounted; ++interval) {
        const std::size_t n = counts[static_cast<std::size_t>(interval)];
        if (middle < n) return 3 * interval;
        middle -= n;
    }
    std::nth_element(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(middle), longer.end());
    return 3 * longer[middle];
}

DoseStatistics doseStatistics(const RecordedColumns& c, RowSpan span) {
    DoseStatistics s;
    const std::int64_t gap = gapSeconds(c, span);
    double sum = 0;
    eachDoseRow(c, span, [&](std::size_t row, std::optional<std::size_t> before) {
        const double rate = *doseRate(c, row);
        if (s.readings++ == 0) {
            s.firstRow = row;
            s.min = s.max = rate;
        }
        s.lastRow = row;
        s.min = std::min(s.min, rate);
        s.max = std::max(s.max, rate);
        sum += rate;
        if (!before) return;
        if (const auto dose = doseBetween(c, *before, row, gap)) s.dose_uR += *dose;
        else if (c.seconds(row) > c.seconds(*before)) s.uncoveredSeconds += static_cast<double>(c.seconds(row) - c.seconds(*before));
    });
    if (s.readings > 0) s.mean = sum / static_cast<double>(s.readings);

    // A counter that falls back (the meter was reset) starts a new run; runs add up.
    std::optional<double> previous;
    double pulses = 0;
    int counts = 0;
    for (std::size_t row = span.from; row < span.to; ++row) {
        const auto count = c.value(Quantity::TotalPulses, row);
        if (!count) continue;
        if (previous && *count >= *previous) pulses += *count - *previous;
        previous = count;
        ++counts;
    }
    if (counts >= 2) {
        s.pulses = pulses;
        if (pulses > 0) s.meanUncertaintyPercent = 100 / std::sqrt(pulses);
    }
    for (std::size_t i = 0; s.readings > 0 && i < kMovingAverageSeconds.size(); ++i) {
        s.movingAverages[i] = averageUpTo(c, span, s.lastRow, kMovingAverageSeconds[i], gap);
    }
    return s;
}

std::vector<PeriodStatistics> periodStatistics(const RecordedColumns& c, RowSpan span, StatisticsPeriod period) {
    std::vector<PeriodStatistics> periods;
    const std::int64_t gap = gapSeconds(c, span);
    std::vector<double> sums;
    eachDoseRow(c, span, [&](std::size_t row, std::optional<std::size_t> before) {
        // The interval that ends here counts in the period where it began.
        if (before) {
            if (const auto dose = doseBetween(c, *before, row, gap)) periods.back().dose_uR += *dose;
        }
        const double rate = *doseRate(c, row);
        const std::int64_t start = periodStart(c, row, period);
        if (periods.empty() || periods.back().startSeconds != start) {
            periods.push_back({start, c.utcOffsetMinutes(row), 0, rate, 0, rate, 0});
            sums.push_back(0);
        }
        auto& p = periods.back();
        ++p.readings;
        p.min = std::min(p.min, rate);
        p.max = std::max(p.max, rate);
        sums.back() += rate;
    });
    for (std::size_t i = 0; i < periods.size(); ++i) periods[i].mean = sums[i] / static_cast<double>(periods[i].readings);
    return periods;
}

std::vector<float> movingAverage(const RecordedColumns& c, RowSpan span, std::int64_t windowSeconds, std::int64_t gap) {
    std::vector<float> out(span.to - span.from, std::numeric_limits<float>::quiet_NaN());
    // The window's readings are those with a dose rate from row `oldest` up to the current one.
    std::size_t oldest = span.from, readings = 0;
    double sum = 0;
    std::optional<std::size_t> before;
    for (std::size_t row = span.from; row < span.to; ++row) {
        const auto rate = doseRate(c, row);
        if (!rate) continue;
        if (before && c.seconds(row) - c.seconds(*before) > gap) {  // a gap: start afresh
            oldest = row;
            sum = 0;
            readings = 0;
        }
        before = row;
        sum += *rate;
        ++readings;
        for (; c.seconds(oldest) <= c.seconds(row) - windowSeconds || !doseRate(c, oldest); ++oldest) {
            if (const auto old = doseRate(c, oldest)) {
                sum -= *old;
                --readings;
            }
        }
        out[row - span.from] = static_cast<float>(sum / static_cast<double>(readings));
    }
    return out;
}

}  // namespace kestrion
