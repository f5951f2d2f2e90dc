#pragma once
// The readings at the end of a recording after a time, read from the file's end back only as
// far as they go: what an output missed during an outage, without reading a year to find it.
#include <cstdint>
#include <string>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

// The readings of the CSV at `path` timed after `afterSeconds`, in the file's order; none when
// the file cannot be read. A row with no time of its own (a header, a damaged line) is passed
// over; the rows are the station's own, so in time order but for a clock set back.
RecordedColumns readingsAfter(const std::string& path, std::int64_t afterSeconds);

}  // namespace kestrion
