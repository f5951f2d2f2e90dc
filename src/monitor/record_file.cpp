#include "monitor/record_file.h"

namespace kestrion {

RecordFile::RecordFile(const std::string& path, const std::string& header, Format format, Tell tell)
    : path_(path), file_(path, header), format_(std::move(format)), tell_(std::move(tell)) {}

void RecordFile::taken(const Reading& reading) {
    const bool ok = file_.append(format_(reading));
    if (ok == !failing_) {
        if (ok) tell_({});
        return;
    }
    failing_ = !ok;
    if (ok) tell_({.event = OutputNews::Event::RecordingAgain, .where = path_});
    else tell_({.state = OutputNews::State::Failing, .event = OutputNews::Event::CannotRecord, .file = file_.error()});
}

}  // namespace kestrion
