#include "monitor/line_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kestrion {
namespace {

bool syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return ::_commit(::_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

void cutBackTo(std::FILE* file, long size) {
#ifdef _WIN32
    (void)::_chsize(::_fileno(file), size);
#else
    (void)::ftruncate(::fileno(file), size);
#endif
}

// The first line of a file, and whether its last byte ends a line.
struct Ends {
    std::string firstLine;
    bool endsWithNewline = true;
};

Ends endsOf(const std::string& path) {
    Ends ends;
    std::ifstream in(path, std::ios::binary);
    std::getline(in, ends.firstLine);
    if (!ends.firstLine.empty() && ends.firstLine.back() == '\r') ends.firstLine.pop_back();
    in.clear();
    in.seekg(-1, std::ios::end);
    char last = '\n';
    if (in.get(last)) ends.endsWithNewline = last == '\n';
    return ends;
}

}  // namespace

LineFile::LineFile(const std::string& path, const std::string& header) : path_(path), header_(header) { open(); }

LineFile::~LineFile() {
    if (file_) std::fclose(file_);
}

void LineFile::open() {
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        error_ = path_ + ": " + std::strerror(errno);
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // nothing of a failed line lingers in a buffer
    std::fseek(file_, 0, SEEK_END);
    const bool empty = std::ftell(file_) == 0;
    const Ends ends = empty ? Ends{} : endsOf(path_);
    // Rows under another program's header would be read as something they are not.
    if (!empty && !header_.empty() && ends.firstLine != header_) {
        error_ = path_ + ": not a recording of this program: its header is \"" + ends.firstLine.substr(0, 200) +
                 "\", ours is \"" + header_ + "\"";
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    endPartialLine_ = !ends.endsWithNewline;  // a crash mid-row left it unfinished
    headerPending_ = empty && !header_.empty();
    if (headerPending_) write({});
}

void LineFile::reopen() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    open();
}

// Whether the path no longer names the file we hold (moved away, deleted, replaced).
bool LineFile::movedAway() const {
#ifdef _WIN32
    return false;  // Windows refuses to move or delete a file that is open
#else
    struct stat held {}, named {};
    if (::fstat(::fileno(file_), &held) != 0) return false;
    return ::stat(path_.c_str(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev;
#endif
}

bool LineFile::append(const std::string& line) {
    if (file_ && movedAway()) reopen();
    if (!file_) open();
    return file_ && write(line + "\n");
}

// The pending end of a partial line and header first, then `text`: all of it or nothing, so
// that a row cut short by a full disk never glues to the next.
bool LineFile::write(const std::string& text) {
    const std::string all =
        std::string(endPartialLine_ ? "\n" : "") + (headerPending_ ? header_ + "\n" : std::string()) + text;
    const long before = std::ftell(file_);
    if (std::fwrite(all.data(), 1, all.size(), file_) == all.size() && std::fflush(file_) == 0 && syncToDisk(file_)) {
        endPartialLine_ = headerPending_ = false;
        error_.clear();
        return true;
    }
    error_ = path_ + ": " + std::strerror(errno);
    std::clearerr(file_);
    if (before >= 0) cutBackTo(file_, before);
    return false;
}

}  // namespace kestrion
