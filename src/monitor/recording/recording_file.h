#pragma once
// A recording on disk, checked before it is read: a device or a FIFO (/dev/zero) never
// ends, and a file far larger than memory cannot be held.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace kestrion {

// Five years of one-second readings; holding them takes several GiB.
inline constexpr std::uint64_t kLargestRecording = std::uint64_t{16} << 30;

struct RecordingFile {
    enum class Fault { None, CannotOpen, NotAFile, TooLarge };
    Fault fault = Fault::None;
    int error = 0;  // errno, for CannotOpen
    std::uint64_t size = 0;
    std::ifstream in;  // at its start, when there is no fault
};

RecordingFile openRecordingFile(const std::filesystem::path& path);

}  // namespace kestrion
