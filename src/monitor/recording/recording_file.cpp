#include "monitor/recording/recording_file.h"

#include <cerrno>

namespace kestrion {

RecordingFile openRecordingFile(const std::filesystem::path& path) {
    RecordingFile file;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        file.fault = RecordingFile::Fault::CannotOpen;
        file.error = error.value();
        return file;
    }
    if (!std::filesystem::is_regular_file(status)) {
        file.fault = RecordingFile::Fault::NotAFile;
        return file;
    }
    file.in.open(path, std::ios::binary | std::ios::ate);
    if (!file.in) {
        file.fault = RecordingFile::Fault::CannotOpen;
        file.error = errno;
        return file;
    }
    file.size = static_cast<std::uint64_t>(file.in.tellg());
    file.in.seekg(0);
    if (file.size > kLargestRecording) file.fault = RecordingFile::Fault::TooLarge;
    return file;
}

}  // namespace kestrion
