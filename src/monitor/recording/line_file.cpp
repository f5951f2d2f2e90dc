#include "monitor/recording/line_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "monitor/file_path.h"

namespace kestrion {
namespace {

bool syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return ::_commit(::_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

// The file's true end. The stream's own position is no guide: appending, it goes stale
// after a failed write or a cut made by another process.
long endOf(std::FILE* file) {
    struct stat st {};
    return ::fstat(::fileno(file), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Never past the end: cutting "back" to beyond it would pad the file with NUL bytes.
void cutBackTo(std::FILE* file, long size) {
    if (size < 0 || endOf(file) <= size) return;
#ifdef _WIN32
    (void)::_chsize(::_fileno(file), size);
#else
    (void)::ftruncate(::fileno(file), size);
#endif
}

// Appending, created when missing. A FIFO is opened without waiting for a reader (none:
// ENXIO), then written to as any file.
std::FILE* openForAppending(const std::string& path) {
#ifdef _WIN32
    return ::_wfopen(filePath(path).c_str(), L"ab");
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) ::close(fd);
    return file;
#endif
}

// Held while the file is open, so that two stations on one meter never write one file twice
// over. Windows' locks bar others from the bytes locked: one byte far past any end is.
bool lockForWriting(std::FILE* file) {
#ifdef _WIN32
    OVERLAPPED pastTheEnd{};
    pastTheEnd.Offset = 0xFFFFFFFE;
    pastTheEnd.OffsetHigh = 0x7FFFFFFF;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &pastTheEnd) != 0;
#else
    return ::flock(::fileno(file), LOCK_EX | LOCK_NB) == 0;
#endif
}

// The process that holds the lock on `file`, from the kernel's list; 0 where unknown.
int lockHolder(std::FILE* file) {
#ifdef __linux__
    struct stat st {};
    if (::fstat(::fileno(file), &st) != 0) return 0;
    std::ifstream locks("/proc/locks");
    // "1: FLOCK  ADVISORY  WRITE 4711 08:01:1234567 0 EOF"
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, where;
        int pid = 0;
        fields >> number >> kind >> advisory >> mode >> pid >> where;
        if (kind == "FLOCK" && where.substr(where.rfind(':') + 1) == std::to_string(st.st_ino)) return pid;
    }
#else
    (void)file;
#endif
    return 0;
}

// The first line of a file, and whether its last byte ends a line.
struct Ends {
    std::string firstLine;
    bool endsWithNewline = true;
};

Ends endsOf(const std::string& path) {
    Ends ends;
    std::ifstream in(filePath(path), std::ios::binary);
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
    file_ = openForAppending(path_);
    if (!file_) {
        error_ = errno == ENXIO ? FileError{.kind = FileError::Kind::NoReader, .path = path_}
                                : FileError{.kind = FileError::Kind::System, .path = path_, .code = errno};
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);  // nothing of a failed line lingers in a buffer
    struct stat st {};
    regular_ = ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
    if (!regular_) {  // a pipe or a terminal: nothing to read back or take back
        headerPending_ = !header_.empty();
        if (headerPending_) write({});
        return;
    }
    if (!lockForWriting(file_)) {
        error_ = {.kind = FileError::Kind::Taken, .path = path_, .code = lockHolder(file_)};
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    bool empty = endOf(file_) == 0;
    Ends ends = empty ? Ends{} : endsOf(path_);
    // Only the start of our header: a file cut under us (copytruncate) before a reopen.
    if (!empty && !ends.endsWithNewline && endOf(file_) == static_cast<long>(ends.firstLine.size()) &&
        header_.rfind(ends.firstLine, 0) == 0) {
        cutBackTo(file_, 0);
        empty = true;
        ends = Ends{};
    }
    // Rows under another program's header would be read as something they are not.
    if (!empty && !header_.empty() && ends.firstLine != header_) {
        error_ = {.kind = FileError::Kind::NotOurs, .path = path_, .found = ends.firstLine.substr(0, 200), .ours = header_};
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    endPartialLine_ = !ends.endsWithNewline;  // a crash mid-row left it unfinished
    headerPending_ = empty && !header_.empty();
    size_ = endOf(file_);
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
    if (!regular_) return false;
    struct stat held {}, named {};
    if (::fstat(::fileno(file_), &held) != 0) return false;
    return ::stat(path_.c_str(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev;
#endif
}

// Shorter than what we wrote: cut under us, as logrotate's copytruncate does. The rows are
// in the copy, so the rest of one cut mid-row goes rather than glue to the next.
void LineFile::followCut() {
    struct stat held {};
    if (!regular_ || ::fstat(::fileno(file_), &held) != 0 || held.st_size >= size_) return;
    const auto size = static_cast<long>(held.st_size);
    const long from = std::max(0L, size - 65536);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    std::ifstream in(filePath(path_), std::ios::binary);
    in.seekg(from);
    // Unread, nothing is cut: what is in the file may be all there is of those rows.
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return;
    const auto lastEnd = tail.rfind('\n');
    const long keep = lastEnd == std::string::npos ? (from == 0 ? 0 : size) : from + static_cast<long>(lastEnd) + 1;
    if (keep < size) cutBackTo(file_, keep);
    endPartialLine_ = lastEnd == std::string::npos && keep > 0;  // a line longer than ours is only ended
    headerPending_ = keep == 0 && !header_.empty();
    size_ = keep;
}

bool LineFile::append(const std::string& line) {
    if (file_ && movedAway()) reopen();
    if (file_) followCut();
    if (!file_) open();
    return file_ && write(line + "\n");
}

// The pending end of a partial line and header first, then `text`: all of it or nothing, so
// that a row cut short by a full disk never glues to the next.
bool LineFile::write(const std::string& text) {
    const std::string all =
        std::string(endPartialLine_ ? "\n" : "") + (headerPending_ ? header_ + "\n" : std::string()) + text;
    const long before = regular_ ? endOf(file_) : -1;
    if (std::fwrite(all.data(), 1, all.size(), file_) == all.size() && std::fflush(file_) == 0 &&
        (!regular_ || syncToDisk(file_))) {
        endPartialLine_ = headerPending_ = false;
        error_ = {};
        if (regular_) size_ = endOf(file_);
        return true;
    }
    error_ = {.kind = FileError::Kind::System, .path = path_, .code = errno};
    std::clearerr(file_);
    if (before >= 0) cutBackTo(file_, before);
    return false;
}

}  // namespace kestrion
