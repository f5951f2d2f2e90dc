#include "monitor_outputs/record_files.h"

#include <functional>
#include <iostream>

#include "monitor/csv_format.h"
#include "monitor/line_file.h"
#include "reading_json.h"

namespace kestrion::cli {
namespace {

// One file, told about on standard error when it starts or stops taking rows.
class RecordFile final : public MonitorOutput {
public:
    using Format = std::function<std::string(const Reading&)>;
    RecordFile(const std::string& path, const std::string& header, Format format)
        : path_(path), file_(path, header), format_(std::move(format)) {}

    bool isOpen() const { return file_.isOpen(); }
    const std::string& error() const { return file_.error(); }

    void taken(const Reading& reading) override {
        const bool ok = file_.append(format_(reading));
        if (ok == !failing_) return;
        failing_ = !ok;
        if (ok) std::cerr << "kestrion-cli: recording again to " << path_ << '\n';
        else std::cerr << "kestrion-cli: cannot record: " << file_.error() << '\n';
    }
    void missed(const std::string&) override {}  // an outage leaves no row, never a row of blanks
    void reopen() override { file_.reopen(); }

private:
    std::string path_;
    LineFile file_;
    Format format_;
    bool failing_ = false;
};

std::string jsonLine(const Reading& reading) {
    nlohmann::ordered_json line{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
    line.update(readingValuesJson(reading));
    return line.dump();
}

}  // namespace

bool openRecordFiles(const MonitorOptions& o, MonitorOutputs& outputs) {
    const std::tuple<const std::string&, std::string, RecordFile::Format> files[] = {
        {o.csv, csvHeader(), csvRow},
        {o.jsonl, std::string(), jsonLine},
    };
    for (const auto& [path, header, format] : files) {
        if (path.empty()) continue;
        auto file = std::make_unique<RecordFile>(path, header, format);
        if (!file->isOpen()) {
            std::cerr << "kestrion-cli: " << file->error() << '\n';
            return false;
        }
        outputs.push_back(std::move(file));
    }
    return true;
}

}  // namespace kestrion::cli
