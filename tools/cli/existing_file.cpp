#include "cli/existing_file.h"

#include <filesystem>

#include "monitor/file_path.h"

namespace kestrion::cli {

const CLI::Validator& existingFile() {
    static const CLI::Validator check(
        [](std::string& name) -> std::string {
            std::error_code error;
            const auto status = std::filesystem::status(filePath(name), error);
            if (!std::filesystem::exists(status)) return "File does not exist: " + name;
            if (std::filesystem::is_directory(status)) return "File is actually a directory: " + name;
            return {};
        },
        "FILE", "FILE");
    return check;
}

}  // namespace kestrion::cli
