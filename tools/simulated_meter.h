#pragma once
// The state and answers of a plausible meter, for the simulator and its tests.
#include <chrono>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <string_view>

namespace kestrion {

class SimulatedMeter {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    SimulatedMeter(TimePoint start, unsigned seed);

    // The answer to one received text: a status reply for "g", nothing otherwise. A frame
    // with the right length and checksum changes the state; any other text changes nothing.
    std::optional<std::string> handle(std::string_view message, TimePoint now);

    // Always exactly 233 bytes, 57 fields.
    std::string statusReply(TimePoint now);

    // A fixed background dose rate instead of a random one of 10..18 µR/h.
    void fixBackground(int microRoentgenPerHour) { fixedBackground_ = microRoentgenPerHour; }
    // A background that wanders up and down from reading to reading, for charts to show.
    void wander() { wander_ = true; }
    // From `after` since the start, the tube counts `perMinute` pulses a minute instead of 18,
    // and the dose rate shown rises or falls with it: a sample brought to the meter.
    void stepRate(std::chrono::seconds after, int perMinute) { step_ = {after.count(), perMinute}; }
    // A clock that has drifted from the PC's by `offset`, until a "t" frame sets it.
    void driftClock(std::chrono::seconds offset) { clockOffset_ = offset; }

private:
    bool applyClock(std::string_view payload, TimePoint now);

    TimePoint start_;
    std::mt19937 random_;
    std::string settings_ = "045001002010005001002080005070102330003100390042001100";
    std::string alarm_ = "0730121";
    std::chrono::seconds clockOffset_{0};
    int maxBackground_ = 0;
    long sessionPulses_ = 0;
    std::optional<std::pair<long, int>> step_;  // seconds after the start, pulses a minute
    std::optional<int> fixedBackground_;
    bool wander_ = false;
    int wandering_ = 14;
};

}  // namespace kestrion
