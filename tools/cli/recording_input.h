#pragma once
// A recording given to a verb (stats, rises), read whole; why not, told on standard error.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "monitor/recording.h"

namespace kestrion::cli {

// FILE, the recording a verb reads.
void addRecordingArgument(CLI::App& verb, std::string& file);

// The quantities in `keep` of the recording at `path`; none when it does not open, names a
// column twice or holds no reading. The lines skipped and the cells taken as missing are told.
std::optional<Recording> readRecordingInput(const std::string& path, QuantitySet keep);

}  // namespace kestrion::cli
