#pragma once
// --notify: a message to an ntfy topic or any webhook when the dose rate rises to a level,
// when the meter stops answering, and when it is back.
#include <string>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// Why --notify cannot take this URL; empty when it can.
std::string notifyUrlProblem(const std::string& url);

bool openNotifier(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
