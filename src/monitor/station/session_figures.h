#pragma once
// Running figures of a monitoring session, kept as sums, not as readings, so that memory
// stays flat however long it runs; and when an outage of the meter begins and ends.
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/reading.h"

namespace kestrion {

class SessionFigures {
public:
    // What a reading attempt changed about the meter being reachable.
    enum class Change { None, OutageBegan, OutageEnded };

    Change taken(const Reading& reading);
    Change missed();

    std::uint64_t takenCount() const { return taken_; }
    std::uint64_t missedCount() const { return missed_; }
    std::uint64_t missedInOutage() const { return missedInOutage_; }  // of the latest outage
    bool inOutage() const { return inOutage_; }
    std::optional<double> lastDoseRate() const { return last_; }
    std::optional<double> minDoseRate() const { return min_; }
    std::optional<double> maxDoseRate() const { return max_; }
    std::optional<double> meanDoseRate() const;
    // The meter's clock minus the PC's, in seconds, as the last reading that told it.
    std::optional<double> clockOffset() const { return clockOffset_; }

    // "last 15 µR/h, min 10, mean 13.2, max 18; 42 taken, 3 missed"
    std::string summary() const;

private:
    std::uint64_t taken_ = 0, missed_ = 0, missedInOutage_ = 0;
    bool inOutage_ = false;
    std::optional<double> last_, min_, max_;
    std::optional<double> clockOffset_;
    double sum_ = 0;
    std::uint64_t rates_ = 0;
};

}  // namespace kestrion
