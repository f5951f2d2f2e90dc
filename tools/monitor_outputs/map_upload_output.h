#pragma once
// --upload: the means of each upload period to the public radiation maps.
#include <string>

#include "monitor_outputs/monitor_output.h"

namespace kestrion::cli {

// Why --upload cannot take this name; empty when it can.
std::string uploadServiceProblem(const std::string& name);
// Why --upload-url cannot take SERVICE=URL; empty when it can.
std::string uploadUrlProblem(const std::string& serviceAndUrl);
// What the upload options lack or contradict together; empty when they fit.
std::string uploadOptionsProblem(const MonitorOptions& options);

bool openMapUploads(const MonitorOptions& options, MonitorOutputs& outputs);

}  // namespace kestrion::cli
