#include "monitor/analysis/dose_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "monitor/analysis/pulse_counter.h"

namespace kestrion {
namespace {

std::optional<double> doseRate(const RecordedColumns& c, std::size_t row) { return c.value(Quantity::DoseRate, row); }

// A reading with a dose rate, and the one with a dose rate before it, if any. Plain numbers,
// not optionals: the loops over a year of readings go through here once a row.
struct DoseRow {
    std::size_t row;
    double rate;
    bool hasBefore;
    std::size_t before;
    double rateBefore;
};

// Whether the interval between two readings adds dose: time went on, and not across a gap.
bool addsDose(const RecordedColumns& c, const DoseRow& d, const Gaps& gaps) {
    return c.seconds(d.row) > c.seconds(d.before) && !gaps.endsAt(d.row);
}

// The µR between two readings, by the trapezoid.
double doseBetween(const RecordedColumns& c, const DoseRow& d) {
    return (d.rateBefore + d.rate) / 2 * static_cast<double>(c.seconds(d.row) - c.seconds(d.before)) / 3600;
}

// Visits each reading with a dose rate.
template <typename Visit>
void eachDoseRow(const RecordedColumns& c, RowSpan span, Visit visit) {
    DoseRow d{0, 0, false, 0, 0};
    for (std::size_t row = span.from; row < span.to; ++row) {
        const double rate = c.valueOrNaN(Quantity::DoseRate, row);
        if (rate != rate) continue;  // NaN: none
        d.row = row;
        d.rate = rate;
        visit(d);
        d = {row, rate, true, row, rate};
    }
}

std::int64_t periodLength(StatisticsPeriod period) { return period == StatisticsPeriod::Hour ? 3600 : 86400; }

std::int64_t localPeriod(const RecordedColumns& c, std::size_t row, StatisticsPeriod period) {
    const std::int64_t local = c.seconds(row) + c.utcOffsetMinutes(row) * 60LL;
    const std::int64_t length = periodLength(period);
    return local / length - (local % length < 0 ? 1 : 0);
}

// The UTC second at which the local period holding this row began, by the row's offset.
std::int64_t periodStart(const RecordedColumns& c, std::size_t row, StatisticsPeriod period) {
    return localPeriod(c, row, period) * periodLength(period) - c.utcOffsetMinutes(row) * 60LL;
}

// Which period a row belongs to. A day is the local calendar day, also when the clocks change
// within it; an hour is one hour of the clock, so the hour repeated in autumn is two.
std::int64_t periodKey(const RecordedColumns& c, std::size_t row, StatisticsPeriod period) {
    return period == StatisticsPeriod::Day ? localPeriod(c, row, period) : periodStart(c, row, period);
}

// The mean dose rate of the window up to `last`, walking back no further than the span or a gap.
double averageUpTo(const RecordedColumns& c, RowSpan span, std::size_t last, std::int64_t windowSeconds, const Gaps& gaps) {
    double sum = *doseRate(c, last);
    std::size_t count = 1;
    std::size_t newer = last;
    for (std::size_t row = last; row-- > span.from;) {
        const auto rate = doseRate(c, row);
        if (!rate) continue;
        if (c.seconds(row) <= c.seconds(last) - windowSeconds || gaps.endsAt(newer)) break;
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

bool inTimeOrder(const RecordedColumns& c) {
    for (std::size_t row = 1; row < c.size(); ++row) {
        if (c.seconds(row) < c.seconds(row - 1)) return false;
    }
    return true;
}

RecordedColumns readingsBetween(const RecordedColumns& c, std::int64_t from, std::int64_t to) {
    RecordedColumns selected(c.kept());
    for (std::size_t row = 0; row < c.size(); ++row) {
        if (c.seconds(row) >= from && c.seconds(row) <= to) selected.append(c.at(row));
    }
    return selected;
}

Gaps::Gaps(const RecordedColumns& c, RowSpan span) : from_(span.from), gapAt_(span.to - span.from) {
    // Eight intervals on each side: enough for a median that one outage does not move.
    constexpr std::size_t kAround = 8;
    // Only the intervals around the one decided next are kept, so a year of readings costs no
    // more memory than the answers.
    struct Interval {
        std::int64_t seconds;
        std::size_t end;  // the row it ends at
    };
    constexpr std::size_t kKept = 32;  // at least 2 * kAround + 1; a power of two, so that i % kKept is a mask
    static_assert(kKept > 2 * kAround && (kKept & (kKept - 1)) == 0);
    std::array<Interval, kKept> kept{};  // interval i at i % kKept
    std::size_t count = 0, decided = 0;
    std::size_t sameSince = 0;  // where the newest run of equal intervals began
    const auto decide = [&] {
        const std::size_t i = decided++;
        const Interval interval = kept[i % kKept];
        const std::size_t first = i > kAround ? i - kAround : 0;
        if (sameSince <= first) return;  // the usual: every interval around is the same
        std::array<std::int64_t, 2 * kAround> around{};
        std::size_t n = 0;
        for (std::size_t j = first; j < std::min(count, i + kAround + 1); ++j) {
            if (j != i) around[n++] = kept[j % kKept].seconds;
        }
        if (n == 0) return;
        // The median is at least the shortest: most intervals are settled without sorting.
        if (interval.seconds <= 3 * *std::min_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(n))) return;
        // The upper median: where two regimes meet, the interval between them is no gap.
        const auto median = around.begin() + static_cast<std::ptrdiff_t>(n / 2);
        std::nth_element(around.begin(), median, around.begin() + static_cast<std::ptrdiff_t>(n));
        gapAt_[interval.end - from_] = interval.seconds > 3 * *median;
    };
    eachDoseRow(c, span, [&](const DoseRow& d) {
        if (!d.hasBefore || c.seconds(d.row) <= c.seconds(d.before)) return;  // a time repeated is no interval
        const std::int64_t seconds = c.seconds(d.row) - c.seconds(d.before);
        if (count > 0 && kept[(count - 1) % kKept].seconds != seconds) sameSince = count;
        kept[count++ % kKept] = {seconds, d.row};
        if (count > decided + kAround) decide();
    });
    while (decided < count) decide();
}

// The mean over time: the dose over the time the readings cover, so that a stretch of quick
// readings weighs no more than its length. With no interval covered, the readings' own mean.
double timeMean(double dose_uR, double coveredSeconds, double sum, std::size_t readings) {
    if (coveredSeconds > 0) return dose_uR * 3600 / coveredSeconds;
    return readings > 0 ? sum / static_cast<double>(readings) : 0;
}

DoseStatistics doseStatistics(const RecordedColumns& c, RowSpan span) {
    DoseStatistics s;
    const Gaps gaps(c, span);
    double sum = 0, covered = 0;
    eachDoseRow(c, span, [&](const DoseRow& d) {
        if (s.readings++ == 0) {
            s.firstRow = d.row;
            s.firstSeconds = c.seconds(d.row);
            s.min = s.max = d.rate;
        }
        s.lastRow = d.row;
        s.min = std::min(s.min, d.rate);
        s.max = std::max(s.max, d.rate);
        sum += d.rate;
        if (!d.hasBefore) return;
        if (addsDose(c, d, gaps)) {
            s.dose_uR += doseBetween(c, d);
            covered += static_cast<double>(c.seconds(d.row) - c.seconds(d.before));
        } else if (c.seconds(d.row) > c.seconds(d.before)) {
            s.uncoveredSeconds += static_cast<double>(c.seconds(d.row) - c.seconds(d.before));
        }
    });
    s.mean = timeMean(s.dose_uR, covered, sum, s.readings);

    // Runs add up: a counter reset starts a new one, and a glitch is passed over.
    PulseCounter counter;
    double pulses = 0;
    int counts = 0;
    for (std::size_t row = span.from; row < span.to; ++row) {
        const double count = c.valueOrNaN(Quantity::TotalPulses, row);
        if (!PulseCounter::isCount(count)) continue;  // also NaN: none
        if (const auto interval = counter.feed(c.seconds(row), count)) pulses += interval->pulses;
        ++counts;
    }
    if (counts >= 2) {
        s.pulses = pulses;
        if (pulses > 0) s.meanUncertaintyPercent = 100 / std::sqrt(pulses);
    }
    for (std::size_t i = 0; s.readings > 0 && i < kMovingAverageSeconds.size(); ++i) {
        s.movingAverages[i] = averageUpTo(c, span, s.lastRow, kMovingAverageSeconds[i], gaps);
    }
    return s;
}

DoseStatistics statisticsBetween(const RecordedColumns& c, std::int64_t from, std::int64_t to) {
    if (inTimeOrder(c)) return doseStatistics(c, rowsBetween(c, from, to));
    const RecordedColumns picked = readingsBetween(c, from, to);
    return doseStatistics(picked, {0, picked.size()});
}

std::vector<PeriodStatistics> periodStatistics(const RecordedColumns& c, RowSpan span, StatisticsPeriod period) {
    std::vector<PeriodStatistics> periods;
    const Gaps gaps(c, span);
    std::vector<double> sums, covered;
    std::vector<std::int64_t> keys;
    eachDoseRow(c, span, [&](const DoseRow& d) {
        const std::size_t row = d.row;
        const double rate = d.rate;
        // The interval that ends here counts in the period where it began.
        if (d.hasBefore && addsDose(c, d, gaps)) {
            periods.back().dose_uR += doseBetween(c, d);
            covered.back() += static_cast<double>(c.seconds(row) - c.seconds(d.before));
        }
        const std::int64_t key = periodKey(c, row, period);
        if (periods.empty() || keys.back() != key) {
            periods.push_back({periodStart(c, row, period), c.utcOffsetMinutes(row), 0, rate, 0, rate, 0});
            sums.push_back(0);
            covered.push_back(0);
            keys.push_back(key);
        }
        auto& p = periods.back();
        ++p.readings;
        p.min = std::min(p.min, rate);
        p.max = std::max(p.max, rate);
        sums.back() += rate;
    });
    for (std::size_t i = 0; i < periods.size(); ++i) {
        periods[i].mean = timeMean(periods[i].dose_uR, covered[i], sums[i], periods[i].readings);
    }
    return periods;
}

std::vector<float> movingAverage(const RecordedColumns& c, RowSpan span, std::int64_t windowSeconds, const Gaps& gaps) {
    std::vector<float> out(span.to - span.from, std::numeric_limits<float>::quiet_NaN());
    // The window's readings are those with a dose rate from row `oldest` up to the current one.
    std::size_t oldest = span.from, readings = 0;
    double sum = 0;
    std::optional<std::size_t> before;
    for (std::size_t row = span.from; row < span.to; ++row) {
        const auto rate = doseRate(c, row);
        if (!rate) continue;
        if (before && gaps.endsAt(row)) {  // a gap: start afresh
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
