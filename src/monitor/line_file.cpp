#include "monitor/line_file.h"

#include <cerrno>
#include <cstring>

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

LineFile::LineFile(const std::string& path, const std::string& header) : path_(path) {
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    std::fseek(file_, 0, SEEK_END);
    if (std::ftell(file_) == 0 && !header.empty()) append(header);
}

LineFile::~LineFile() {
    if (file_) std::fclose(file_);
}

bool LineFile::append(const std::string& line) {
    if (!file_) return false;
    const std::string text = line + "\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0 &&
                    syncToDisk(file_);
    error_ = ok ? std::string() : path_ + ": " + std::strerror(errno);
    return ok;
}

}  // namespace kestrion
