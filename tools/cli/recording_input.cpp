#include "cli/recording_input.h"

#include <cstring>
#include <fstream>
#include <iostream>

#include "cli/existing_file.h"
#include "monitor/file_path.h"
#include "monitor/iso_time.h"
#include "monitor/recording/recording_file.h"

namespace kestrion::cli {
namespace {

// Empty, or a header alone that names a time column: a recording just begun. Another
// program's file has other columns.
bool beginsAsARecording(const std::string& path) {
    std::ifstream in(filePath(path), std::ios::binary);
    std::string first;
    if (!std::getline(in, first)) return true;
    if (!first.empty() && first.back() == '\r') first.pop_back();
    return ("," + first + ",").find(",time,") != std::string::npos;
}

}  // namespace

void addRecordingArgument(CLI::App& verb, std::string& file) {
    verb.add_option("FILE", file, "A CSV recording of kestrion-cli monitor or the monitor window")
        ->required()
        ->check(existingFile());
}

std::optional<std::int64_t> parseRecordingTime(std::string text) {
    if (text.size() == 10) text += "T00:00:00";
    if (text.size() == 16) text += ":00";
    const auto time = parseIsoTime(text);
    if (!time) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(time->first.time_since_epoch()).count();
}

std::optional<Recording> readRecordingInput(const std::string& path, QuantitySet keep) {
    RecordingFile file = openRecordingFile(filePath(path));
    switch (file.fault) {
    case RecordingFile::Fault::None: break;
    case RecordingFile::Fault::CannotOpen:
        std::cerr << "kestrion-cli: " << path << ": " << std::strerror(file.error) << '\n';
        return std::nullopt;
    case RecordingFile::Fault::NotAFile:
        std::cerr << "kestrion-cli: " << path << " is no regular file, so no recording\n";
        return std::nullopt;
    case RecordingFile::Fault::TooLarge:
        std::cerr << "kestrion-cli: " << path << " is larger than " << (kLargestRecording >> 30)
                  << " GiB, more than any recording of readings\n";
        return std::nullopt;
    }
    Recording recording = readRecording(file.in, file.size, {}, keep);
    if (!recording.duplicateColumn.empty()) {
        std::cerr << "kestrion-cli: " << path << ": a header names the column \"" << recording.duplicateColumn
                  << "\" twice, so which one is meant is unknown\n";
        return std::nullopt;
    }
    if (recording.readings.empty() && recording.skipped == 0 && beginsAsARecording(path)) {
        std::cerr << "kestrion-cli: " << path << " has no readings yet\n";
        return std::nullopt;
    }
    if (recording.readings.empty()) {
        std::cerr << "kestrion-cli: " << path << " is no recording of readings (" << recording.skipped
                  << " lines that are none)\n";
        return std::nullopt;
    }
    if (recording.skipped > 0) std::cerr << "kestrion-cli: " << path << ": " << recording.skipped << " lines skipped that are no reading\n";
    if (recording.badCells > 0) {
        std::cerr << "kestrion-cli: " << path << ": " << recording.badCells
                  << " cells that are no value of their column, taken as missing\n";
    }
    return recording;
}

}  // namespace kestrion::cli
