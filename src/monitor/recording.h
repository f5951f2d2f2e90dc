#pragma once
// A CSV recording of the monitor (kestrion-cli monitor or the monitor window) read back.
#include <cstddef>
#include <istream>
#include <vector>

#include "monitor/reading.h"

namespace kestrion {

struct Recording {
    std::vector<Reading> readings;
    std::size_t skipped = 0;  // rows that are no reading of ours
};

// The header and empty lines are passed over; every other row is a reading or counted as skipped.
Recording readRecording(std::istream& in);

}  // namespace kestrion
