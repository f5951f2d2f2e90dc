#pragma once
// Why a recording could not be opened or written, as a value: describeFileError words it in
// English for the command line, the window in its own language.
#include <string>

namespace kestrion {

struct FileError {
    enum class Kind { None, System, NoReader, NotOurs, Taken } kind = Kind::None;
    std::string path{};
    int code = 0;          // System: the errno; Taken: the process recording it, 0 if unknown
    std::string found{};   // NotOurs: the file's first line, cut to 200 bytes
    std::string ours{};    // NotOurs: the header this program writes
    bool operator==(const FileError&) const = default;
};

// "PATH: No space left on device".
std::string describeFileError(const FileError& error);

}  // namespace kestrion
