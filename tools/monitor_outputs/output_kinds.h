#pragma once
// Every kind of output of `kestrion-cli monitor`. A new one is a file of its own in this
// folder holding its OutputKind, its maker declared here, a line in output_kinds.cpp and its
// file in tools/CMakeLists.txt.
#include <memory>
#include <vector>

#include "monitor_outputs/output_kind.h"

namespace kestrion::cli {

std::unique_ptr<OutputKind> recordFilesKind();   // --csv, --jsonl
std::unique_ptr<OutputKind> metricsServerKind(); // --listen
std::unique_ptr<OutputKind> mqttKind();          // --mqtt
std::unique_ptr<OutputKind> influxKind();        // --influx
std::unique_ptr<OutputKind> mapUploadsKind();    // --upload
std::unique_ptr<OutputKind> notifyKind();        // --notify

// The kinds this build has, in the order they open.
std::vector<std::unique_ptr<OutputKind>> outputKinds();

// What a build without the network libraries leaves out, for the verb's help; empty otherwise.
extern const char* const kOutputsLeftOut;

}  // namespace kestrion::cli
