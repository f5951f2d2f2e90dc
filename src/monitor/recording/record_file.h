#pragma once
// A recording as a monitor output: one line a reading appended to a file that loses nothing
// (monitor --csv and --jsonl, the window's CSV). A missed reading leaves no line.
#include <functional>
#include <string>

#include "monitor/monitor_output.h"
#include "monitor/recording/line_file.h"

namespace kestrion {

class RecordFile final : public MonitorOutput {
public:
    using Format = std::function<std::string(const Reading&)>;

    // Tells each line written, with a line once when lines stop going to the file and once
    // when they go again.
    RecordFile(const std::string& path, const std::string& header, Format format, Tell tell);

    bool isOpen() const { return file_.isOpen(); }
    const FileError& error() const { return file_.error(); }

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure&) override {}
    void reopen() override { file_.reopen(); }

private:
    std::string path_;
    LineFile file_;
    Format format_;
    Tell tell_;
    bool failing_ = false;
};

}  // namespace kestrion
