// --csv and --jsonl: one line a reading, appended to a file that loses nothing.
#include <functional>
#include <iostream>

#include "monitor/csv_format.h"
#include "monitor/line_file.h"
#include "monitor_outputs/output_kinds.h"
#include "reading_json.h"

namespace kestrion::cli {
namespace {

// One file, told about on standard error when it starts or stops taking rows.
class RecordFile final : public MonitorOutput {
public:
    using Format = std::function<std::string(const Reading&)>;
    // The header is handed to LineFile along with the path, and isOpen() must be asked before the
    // first reading is passed on.
    RecordFile(const std::string& path, const std::string& header, Format format)
        : path_(path), file_(path, header), format_(std::move(format)) {}

    // RecordFilesKind::open() asks this right after construction and discards the object on false,
    // so a file that did not open never joins the outputs.
    bool isOpen() const { return file_.isOpen(); }
    const std::string& error() const { return file_.error(); }

    void taken(const Reading& reading) override {
        const bool ok = file_.append(format_(reading));
        // True while nothing has changed: for the results ok, fail, fail, ok the second reading
        // prints the error, the third nothing and the fourth the recovery.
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
    // ordered_json keeps insertion order, so the time comes first; dump() without an indent writes
    // no line breaks, which keeps one object to a line.
    nlohmann::ordered_json line{{"time", isoTime(reading.time, reading.utcOffsetMinutes)}};
    line.update(readingValuesJson(reading));
    return line.dump();
}

class RecordFilesKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--csv", csv_, "Append one row per reading to FILE (a header when it is new)");
        verb.add_option("--jsonl", jsonl_, "Append one JSON object per reading to FILE");
    }
    // Stops at the first file that fails; a CSV file opened before it stays in outputs.
    bool open(const MonitorRun&, MonitorOutputs& outputs) override {
        const std::tuple<const std::string&, std::string, RecordFile::Format> files[] = {
            {csv_, csvHeader(), csvRow},
            {jsonl_, std::string(), jsonLine},
        };
        for (const auto& [path, header, format] : files) {
            // An option that was not given leaves its path empty.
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

    // Reads the options alone, so the answer does not depend on open() having run.
    std::vector<std::string> files() const override {
        std::vector<std::string> paths;
        for (const auto* path : {&csv_, &jsonl_}) {
            if (!path->empty()) paths.push_back(*path);
        }
        return paths;
    }

private:
    std::string csv_, jsonl_;
};

}  // namespace

std::unique_ptr<OutputKind> recordFilesKind() { return std::make_unique<RecordFilesKind>(); }

}  // namespace kestrion::cli
