#pragma once
// When a map upload is tried, and what is told about it: the first success, a failure once
// each, and the next try
// at the next period; after three failures in a row a pause of twenty periods; after a
// refusal, no more tries.
#include <string>

#include "exporters/maps/map_services.h"
#include "monitor/monitor_output.h"

namespace kestrion {

class UploadPacing {
public:
    static constexpr int kFailuresBeforePause = 3;
    static constexpr int kPausePeriods = 20;

    explicit UploadPacing(std::string service) : service_(std::move(service)) {}

    // At each period's end, whether anything is sent in it (counting a paused period off).
    bool periodEnded();
    // What a sending came to: the state it leaves, and the line to tell, if any.
    OutputNews record(const UploadVerdict& verdict);

private:
    std::string service_;
    int failuresInARow_ = 0;
    int pausedPeriods_ = 0;
    bool stopped_ = false;
    bool sentBefore_ = false;
};

}  // namespace kestrion
