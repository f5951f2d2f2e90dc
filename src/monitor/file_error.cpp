#include "monitor/file_error.h"

#include <cstring>

namespace kestrion {

std::string describeFileError(const FileError& error) {
    switch (error.kind) {
    case FileError::Kind::None: return {};
    case FileError::Kind::System: return error.path + ": " + std::strerror(error.code);
    case FileError::Kind::NoReader: return error.path + ": a pipe that nobody reads";
    case FileError::Kind::NotOurs:
        return error.path + ": not a recording of this program: its header is \"" + error.found + "\", ours is \"" +
               error.ours + "\"";
    case FileError::Kind::Taken:
        return error.path + ": recorded by another Kestrion" +
               (error.code ? " (process " + std::to_string(error.code) + ")" : std::string()) + " already";
    }
    return {};
}

}  // namespace kestrion
