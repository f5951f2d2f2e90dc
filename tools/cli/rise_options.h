#pragma once
// --rise and --false-per-year, which tune the rise detector alike for rises FILE and monitor.
#include <CLI/CLI.hpp>

#include "monitor/analysis/rise_detector.h"

namespace kestrion::cli {

void addRiseOptions(CLI::App& verb, RiseSettings& settings);

}  // namespace kestrion::cli
