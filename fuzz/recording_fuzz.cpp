// Any bytes as a recording: read without fault, every reading has a time, the statistics
// of what was read are made without fault and stay finite where they are set, and what was
// read is written out in a form that reads back to itself. Read for the statistics alone, the
// same lines are readings or skipped, and the dose rates are the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/recording/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Recording recording = readRecording(in, size);
    const auto& c = recording.readings;
    const RowSpan all{0, c.size()};
    const DoseStatistics s = doseStatistics(c, all);
    if (s.readings > c.size() || std::isnan(s.mean) || std::isnan(s.dose_uR) || s.uncoveredSeconds < 0) std::abort();
    for (const auto& period : {StatisticsPeriod::Hour, StatisticsPeriod::Day}) {
        std::size_t readings = 0;
        for (const auto& p : periodStatistics(c, all, period)) readings += p.readings;
        if (readings != s.readings) std::abort();
    }
    movingAverage(c, all, 60, Gaps(c, all));

    // The statistics' own reading passes over the other cells, and a broken cell is only a
    // missing value: it takes the same rows, with the same dose rates.
    std::istringstream forStatistics(std::string(reinterpret_cast<const char*>(data), size));
    const Recording some = readRecording(forStatistics, size, {}, kStatisticsQuantities);
    if (some.readings.size() != c.size() || some.skipped != recording.skipped || some.badCells > recording.badCells) {
        std::abort();
    }
    for (std::size_t row = 0; row < c.size(); ++row) {
        const double a = c.valueOrNaN(Quantity::DoseRate, row), b = some.readings.valueOrNaN(Quantity::DoseRate, row);
        if (a != b && !(std::isnan(a) && std::isnan(b))) std::abort();
    }

    // What was read, written out (as an export does), reads back whole and writes out the same.
    std::string once, twice;
    writeRecording(c, 0, c.size(), [&](std::string_view line) { once += line; });
    std::istringstream again(once);
    const Recording reread = readRecording(again, once.size());
    if (reread.skipped != 0) std::abort();
    writeRecording(reread.readings, 0, reread.readings.size(), [&](std::string_view line) { twice += line; });
    if (twice != once) std::abort();
    return 0;
}
