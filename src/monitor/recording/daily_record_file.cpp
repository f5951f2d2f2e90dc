#include "monitor/recording/daily_record_file.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "monitor/file_path.h"
#include "monitor/reading.h"

namespace kestrion {

std::string localDay(const Reading& reading) {
    return isoTime(reading.time, reading.utcOffsetMinutes).substr(0, 10);  // "2026-12-17T…"
}

std::string dailyRecordingName(const std::string& day, const std::string& portLabel) {
    return day + " " + portLabel + ".csv";
}

std::vector<std::string> dailyRecordingsBetween(const std::string& folder, const std::string& portLabel, std::int64_t from,
                                                std::int64_t to) {
    constexpr std::int64_t kDays = 31;
    from = std::max(from, to - kDays * 86400);
    std::vector<std::string> paths;
    // In half days, so that a day of 23 or 25 hours (the clocks changed) is never skipped.
    for (std::int64_t t = from;; t = std::min(t + 43200, to)) {
        const auto time = std::chrono::system_clock::time_point(std::chrono::seconds(t));
        const std::string path =
            utf8Path(filePath(folder) / filePath(dailyRecordingName(localDay({time, localUtcOffsetMinutes(time), {}}), portLabel)));
        if (paths.empty() || paths.back() != path) paths.push_back(path);
        if (t == to) return paths;
    }
}

DailyRecordFile::DailyRecordFile(std::string folder, std::string portLabel, std::string header, RecordFile::Format format,
                                 Tell tell)
    : folder_(std::move(folder)),
      portLabel_(std::move(portLabel)),
      header_(std::move(header)),
      format_(std::move(format)),
      tell_(std::move(tell)) {}

void DailyRecordFile::taken(const Reading& reading) {
    if (const std::string day = localDay(reading); day != day_ || !file_) {
        std::error_code ec;
        std::filesystem::create_directories(filePath(folder_), ec);  // if it fails, the file says why
        const std::string path = utf8Path(filePath(folder_) / filePath(dailyRecordingName(day, portLabel_)));
        file_ = std::make_unique<RecordFile>(path, header_, format_, tell_);
        day_ = day;
    }
    file_->taken(reading);
}

void DailyRecordFile::reopen() {
    if (file_) file_->reopen();
}

}  // namespace kestrion
