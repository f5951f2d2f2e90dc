#include "monitor/recording/record_file.h"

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
    // Filled field by field: GCC 12 at -O2 takes a designated one's strings for uninitialized.
    OutputNews news;
    if (ok) {
        news.event = OutputNews::Event::RecordingAgain;
        news.where = path_;
    } else {
        news.state = OutputNews::State::Failing;
        news.event = OutputNews::Event::CannotRecord;
        news.file = file_.error();
    }
    tell_(news);
}

}  // namespace kestrion
