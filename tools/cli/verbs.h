#pragma once
// Each verb of kestrion-cli registers itself, its options and its callback, in a file of its own.
#include <CLI/CLI.hpp>

namespace kestrion::cli {

void addDecodeVerb(CLI::App& app);
void addFrameVerb(CLI::App& app);
void addPortsVerb(CLI::App& app);
void addDoctorVerb(CLI::App& app);
void addSendVerb(CLI::App& app);
void addStatusVerb(CLI::App& app);
void addSettingsVerb(CLI::App& app);
void addAlarmVerb(CLI::App& app);
void addClockVerb(CLI::App& app);
void addMonitorVerb(CLI::App& app);
void addStatsVerb(CLI::App& app);
void addRisesVerb(CLI::App& app);
void addMeasureVerb(CLI::App& app);

}  // namespace kestrion::cli
