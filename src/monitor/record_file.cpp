#include "monitor/record_file.h"

namespace kestrion {

RecordFile::RecordFile(const std::string& path, const std::string& header, Format format, Told told)
    : path_(path), file_(path, header), format_(std::move(format)), told_(std::move(told)) {}

void RecordFile::taken(const Reading& reading) {
    const bool ok = file_.append(format_(reading));
    if (ok == !failing_) return;
    failing_ = !ok;
    told_(ok, ok ? path_ : file_.error());
}

}  // namespace kestrion
