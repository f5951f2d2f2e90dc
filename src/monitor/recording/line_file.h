#pragma once
// A log that loses nothing: appended one line at a time, each line flushed to the disk as
// it is written, so a crash or a power cut costs at most the line being written. A file
// moved away or deleted meanwhile (log rotation) is followed by a new one at the path,
// header first, before the next line; a file cut short under it (copytruncate) is cut back
// to its last whole line, and gets the header again when nothing is left.
#include <cstdio>
#include <string>

#include "monitor/file_error.h"

namespace kestrion {

class LineFile {
public:
    // Opens for appending, creating the file; `header` goes first when the file is new or
    // empty. A file with another first line is refused (see error()): it is not ours.
    LineFile(const std::string& path, const std::string& header);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    const FileError& error() const { return error_; }  // why opening or the latest write failed

    // False when the line could not be written whole (the disk full, the file gone).
    bool append(const std::string& line);
    // Closes and opens the path again, as after a rotation (SIGHUP).
    void reopen();

private:
    void open();
    bool movedAway() const;
    void followCut();
    bool write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_, header_;
    FileError error_;
    bool endPartialLine_ = false;  // the file ends in a line left unfinished
    bool headerPending_ = false;   // a new file whose header could not be written yet
    bool regular_ = true;          // not a pipe or a terminal
    long size_ = 0;                // of a regular file, after what we wrote
};

}  // namespace kestrion
