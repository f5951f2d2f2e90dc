#pragma once
// --csv and --jsonl: one line a reading, appended to a file that loses nothing.
#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

bool openRecordFiles(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
