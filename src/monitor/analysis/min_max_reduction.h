#pragma once
// A line of readings reduced to the pixel columns of a chart: in each slice of time the
// first, lowest, highest and last value, in time order. However many readings a slice holds,
// its extremes stay, so a spike of one reading in a year is still drawn.
#include <cstdint>
#include <vector>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

struct PlotPoint {
    std::int64_t seconds;
    double value;
};

// The rows timed in [fromSeconds, toSeconds] as stretches of points; a row without the
// value (a missed reading) ends a stretch, and so does a gap as the statistics count one (an
// outage in a recording opened later, where no missed reading marks it).
std::vector<std::vector<PlotPoint>> minMaxReduction(const RecordedColumns& columns, Quantity quantity,
                                                    std::int64_t fromSeconds, std::int64_t toSeconds, int slices);
// The same for a line computed from the readings, such as a moving average: a value per row,
// NaN for none.
std::vector<std::vector<PlotPoint>> minMaxReduction(const RecordedColumns& columns, const std::vector<float>& derived,
                                                    std::int64_t fromSeconds, std::int64_t toSeconds, int slices);

}  // namespace kestrion
