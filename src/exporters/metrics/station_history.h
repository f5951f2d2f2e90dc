#pragma once
// The last week of a station's readings, for its own web page: kept as they come, seeded from
// its recording when it starts so that a restart does not empty the chart, and older ones
// dropped now and then rather than at every reading.
#include <cstdint>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

class StationHistory {
public:
    static constexpr std::int64_t kKept = 7 * 24 * 60 * 60;  // seconds, the page's longest chart

    StationHistory();

    void taken(const Reading& reading);
    // A recording's readings of the last week before `nowSeconds`, before the first live one.
    void learnFrom(const RecordedColumns& readings, std::int64_t nowSeconds);

    // The readings timed from `fromSeconds` on, in time order; a few older ones may linger
    // until the next drop, so callers give the start they want.
    const RecordedColumns& readings() const { return readings_; }

private:
    void dropBefore(std::int64_t seconds);

    RecordedColumns readings_;
};

}  // namespace kestrion
