// --csv and --jsonl: one line a reading, appended to a file that loses nothing.
#include <functional>
#include <iostream>

#include "monitor/csv_format.h"
#include "monitor/record_file.h"
#include "cli/monitor_options/output_kinds.h"
#include "exporters/reading_json.h"

namespace kestrion::cli {
namespace {

// Opens a RecordFile for each path given, CSV before JSON lines. An empty path means that the
// format was not asked for, a test that open(), files() and destinations() each make for
// themselves.
class RecordFilesKind final : public OutputKind {
public:
    void addOptions(CLI::App& verb) override {
        verb.add_option("--csv", csv_, "Append one row per reading to FILE (a header when it is new)");
        verb.add_option("--jsonl", jsonl_, "Append one JSON object per reading to FILE");
    }
    bool open(const MonitorRun&, MonitorOutputs& outputs) override {
        // One row per format: path, header, and the function that turns a reading into a line.
        // JSON lines have no header, hence the empty string. A further format needs a row here and
        // its path in files() and destinations().
        const std::tuple<const std::string&, std::string, RecordFile::Format> files[] = {
            {csv_, csvHeader(), csvRow},
            {jsonl_, std::string(), [](const Reading& r) { return readingJson(r).dump(); }},
        };
        for (const auto& [path, header, format] : files) {
            if (path.empty()) continue;
            auto file = std::make_unique<RecordFile>(path, header, format, tellOnStandardError);
            // When the JSON file fails after the CSV file has opened, outputs already holds the
            // CSV one although the result is false.
            if (!file->isOpen()) {
                std::cerr << "kestrion-cli: " << file->error() << '\n';
                return false;
            }
            outputs.push_back(std::move(file));
        }
        return true;
    }

    std::vector<std::string> files() const override {
        std::vector<std::string> paths;
        for (const auto* path : {&csv_, &jsonl_}) {
            if (!path->empty()) paths.push_back(*path);
        }
        return paths;
    }

    // With only --csv a.csv this gives "rows to a.csv", while files() gives the bare path "a.csv".
    std::vector<std::string> destinations() const override {
        std::vector<std::string> where;
        if (!csv_.empty()) where.push_back("rows to " + csv_);
        if (!jsonl_.empty()) where.push_back("JSON lines to " + jsonl_);
        return where;
    }

private:
    std::string csv_, jsonl_;
};

}  // namespace

std::unique_ptr<OutputKind> recordFilesKind() { return std::make_unique<RecordFilesKind>(); }

}  // namespace kestrion::cli
