#pragma once
// The read-only displays that status replies feed: the three readouts of the main window
// and the input points of the five read-only panels.
#include <span>
#include <string>
#include <string_view>

#include "protocol/language.h"

namespace kestrion {

enum class Display { Background, TotalPulses, PartialPulses, Alarms, TimeDate, AlarmClock, Climate, Settings };

struct DisplayTarget {
    Display display;
    int point = 0;  // input point of a panel; 0 for a readout
    bool operator==(const DisplayTarget&) const = default;
};

struct DisplayInfo {
    DisplayTarget target;
    Words caption;          // as shown beside the value; empty for the day of the week
    std::string_view key;   // readable English name, for machine-readable output
};

// Every display, readouts first, then the panels in window order, each by input point.
std::span<const DisplayInfo> allDisplays();

// The entry of one target; every target the decoder makes has one.
const DisplayInfo& displayInfo(DisplayTarget target);

// "background", "alarms/2", "settings/28", ...
std::string displayTargetName(DisplayTarget target);

}  // namespace kestrion
