#pragma once
// A log that loses nothing: appended one line at a time, each line flushed to the disk as
// it is written, so a crash or a power cut costs at most the line being written.
#include <cstdio>
#include <string>

namespace kestrion {

class LineFile {
public:
    // Opens for appending, creating the file; `header` goes first when the file is new or empty.
    LineFile(const std::string& path, const std::string& header);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }  // why opening or the latest write failed

    // False when the line could not be written whole (the disk full, the file gone).
    bool append(const std::string& line);

private:
    std::FILE* file_ = nullptr;
    std::string path_, error_;
};

}  // namespace kestrion
