#pragma once
// Every kind of output of `kestrion-cli monitor`. A new one is its MonitorOutput in
// src/exporters, a file of its own in this folder holding its OutputKind, its maker declared
// here, and a line in output_kinds.cpp.
#include <memory>
#include <vector>

#include "cli/monitor_options/output_kind.h"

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
