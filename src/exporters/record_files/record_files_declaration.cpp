// --csv and --jsonl: one line a reading, appended to a file that loses nothing.
#include "exporters/output_declaration.h"
#include "protocol/cp1251_text.h"
#include "exporters/reading_json.h"
#include "monitor/recording/csv_format.h"
#include "monitor/recording/record_file.h"

namespace kestrion {
namespace {

// Needed options, kinds and ranges are checked before this is called, and a file that does not
// open is reported by opened().
OptionProblem nothingMore(const OptionValues&, const StationRun&) { return {}; }

OpenedOutput opened(const std::string& name, const std::string& path, const std::string& header,
                    RecordFile::Format format, Tell tell) {
    auto file = std::make_unique<RecordFile>(path, header, std::move(format), std::move(tell));
    if (!file->isOpen()) return {name, nullptr, {.kind = StartFailure::CannotOpen, .file = file->error()}};
    return {name, std::move(file), {}};
}

}  // namespace

OutputDeclaration recordFilesCsv() {
    return {
        .name = "CSV",
        .options = {{.id = "csv", .kind = OptionKind::NewFile, .help = "Append one row per reading to FILE (a header when it is new)",
        .example = "/var/lib/kestrion/readings.csv"}},
        .check = nothingMore,
        .open = [](const OptionValues& v, const StationRun&, Tell tell) {
            return opened("CSV", optionValue(v, "csv"), csvHeader(), csvRow, std::move(tell));
        },
        .destination = [](const OptionValues& v, const StationRun&) { return "rows to " + optionValue(v, "csv"); },
        .inWindow = false,  // the window records its CSV on its own
    };
}

OutputDeclaration recordFilesJsonl() {
    return {
        .name = "JSON lines",
        .options = {{.id = "jsonl", .kind = OptionKind::NewFile, .help = "Append one JSON object per reading to FILE",
                     .settingsKey = "jsonl", .label = {"JSON lines, файл:"_cp1251, "JSON lines, file:"_cp1251},
                     .hint = {"без записи"_cp1251, "not recording"_cp1251},
                     .example = "/var/lib/kestrion/readings.jsonl"}},
        .check = nothingMore,
        .open = [](const OptionValues& v, const StationRun&, Tell tell) {
            return opened("JSON lines", optionValue(v, "jsonl"), {}, [](const Reading& r) { return readingJson(r).dump(); },
                          std::move(tell));
        },
        .destination = [](const OptionValues& v, const StationRun&) { return "JSON lines to " + optionValue(v, "jsonl"); },
        .tab = "recording",
        .tabTitle = {"Запись"_cp1251, "Recording"_cp1251},
    };
}

}  // namespace kestrion
