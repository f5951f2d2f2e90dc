#include "monitor/analysis/min_max_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "monitor/analysis/dose_statistics.h"

namespace kestrion {
namespace {

// What one slice keeps of a stretch: rows of its first, lowest, highest and last value.
struct Slice {
    bool any = false;
    bool brokenBefore = false;  // a missed reading before its first value
    bool brokenAfter = false;   // one after a value
    std::size_t first = 0, low = 0, high = 0, last = 0;
    double lowValue = 0, highValue = 0;
};

// `valueOf(row)` is the row's value, NaN for none.
template <typename ValueOf>
std::vector<std::vector<PlotPoint>> reduce(const RecordedColumns& c, ValueOf valueOf, std::int64_t from, std::int64_t to,
                                           int slices) {
    std::vector<std::vector<PlotPoint>> stretches;
    std::vector<PlotPoint> stretch;
    // Where the times go back (a clock set back), rows are no span of time: no gaps then.
    std::optional<Gaps> gaps;
    if (inTimeOrder(c)) gaps.emplace(c, rowsBetween(c, from, to));
    const auto endStretch = [&] {
        if (!stretch.empty()) stretches.push_back(std::move(stretch));
        stretch.clear();
    };
    Slice slice;
    const auto flush = [&] {
        if (slice.brokenBefore) endStretch();
        if (slice.any) {
            std::array<std::size_t, 4> rows{slice.first, slice.low, slice.high, slice.last};
            std::sort(rows.begin(), rows.end());
            const auto end = std::unique(rows.begin(), rows.end());
            for (auto row = rows.begin(); row != end; ++row) stretch.push_back({c.seconds(*row), valueOf(*row)});
        }
        if (slice.brokenAfter) endStretch();
        slice = {};
    };
    const std::int64_t span = std::max<std::int64_t>(to - from + 1, 1);
    // The slice of a time, found by division only when a reading leaves the current slice's
    // bounds: a year of readings then costs a comparison each.
    std::int64_t current = -1, sliceFrom = 0, sliceTo = -1;
    for (std::size_t row = 0; row < c.size(); ++row) {
        const std::int64_t t = c.seconds(row);
        if (t < from || t > to) continue;
        if (t < sliceFrom || t > sliceTo) {
            const std::int64_t index = std::min<std::int64_t>(slices - 1, (t - from) * slices / span);
            if (index != current) {
                flush();
                current = index;
            }
            // The times whose slice is `index`: from ceil(index·span/slices) on.
            const auto startOf = [&](std::int64_t i) { return from + (i * span + slices - 1) / slices; };
            sliceFrom = startOf(index);
            sliceTo = index == slices - 1 ? to : startOf(index + 1) - 1;
        }
        if (gaps && gaps->endsAt(row)) (slice.any ? slice.brokenAfter : slice.brokenBefore) = true;
        const double value = valueOf(row);
        if (std::isnan(value)) {
            (slice.any ? slice.brokenAfter : slice.brokenBefore) = true;
            continue;
        }
        if (slice.brokenAfter) {  // values on both sides of a miss within one slice
            flush();
        }
        if (!slice.any) {
            slice.any = true;
            slice.first = slice.low = slice.high = row;
            slice.lowValue = slice.highValue = value;
        }
        if (value < slice.lowValue) {
            slice.low = row;
            slice.lowValue = value;
        }
        if (value > slice.highValue) {
            slice.high = row;
            slice.highValue = value;
        }
        slice.last = row;
    }
    flush();
    endStretch();
    return stretches;
}

}  // namespace

std::vector<std::vector<PlotPoint>> minMaxReduction(const RecordedColumns& c, Quantity quantity, std::int64_t from,
                                                    std::int64_t to, int slices) {
    return reduce(c, [&](std::size_t row) { return c.valueOrNaN(quantity, row); }, from, to, slices);
}

std::vector<std::vector<PlotPoint>> minMaxReduction(const RecordedColumns& c, const std::vector<float>& derived,
                                                    std::int64_t from, std::int64_t to, int slices) {
    return reduce(
        c, [&](std::size_t row) { return row < derived.size() ? static_cast<double>(derived[row]) : NAN; }, from, to,
        slices);
}

}  // namespace kestrion
