#pragma once
// A recording given to a verb (stats, rises), read whole; why not, told on standard error.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "monitor/recording/recording.h"

namespace kestrion::cli {

// FILE, the recording a verb reads.
void addRecordingArgument(CLI::App& verb, std::string& file);

// "2026-12-16T02:57:06+01:00", "...Z", or a local "2026-12-16T02:57[:06]" or "2026-12-16",
// in seconds since 1970; none for another text.
std::optional<std::int64_t> parseRecordingTime(std::string text);

// The quantities in `keep` of the recording at `path`; none when it does not open, names a
// column twice or holds no reading. The lines skipped and the cells taken as missing are told.
std::optional<Recording> readRecordingInput(const std::string& path, QuantitySet keep);

}  // namespace kestrion::cli
