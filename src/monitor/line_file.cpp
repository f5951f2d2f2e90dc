#include "monitor/line_file.h"

#include <cerrno>
#include <cstring>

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
    std::fseek(file_, 0, SEEK_END);
    if (std::ftell(file_) == 0 && !header_.empty()) append(header_);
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
    if (!file_) {
        open();
        if (!file_) return false;
    }
    const std::string text = line + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0 &&
                    syncToDisk(file_);
    error_ = ok ? std::string() : path_ + ": " + std::strerror(errno);
    return ok;
}

}  // namespace kestrion
