#pragma once
// The monitor window's recording by default: each day's readings in a file of their own in
// a folder, "2026-12-17 Port 5.csv" by the reading's local date; the first reading of a new
// day starts the next file. Each file is a RecordFile: nothing is lost, a failure is told
// once and monitoring goes on.
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/recording/record_file.h"

namespace kestrion {

// The local date of a reading, "2026-12-17".
std::string localDay(const Reading& reading);

// "2026-12-17 Port 5.csv": the file in the folder that the readings of `day` from
// `portLabel` go to.
std::string dailyRecordingName(const std::string& day, const std::string& portLabel);

// The paths in `folder` of the days' files from the local day of `fromSeconds` to that of
// `toSeconds`, oldest first; at most the last 31 days.
std::vector<std::string> dailyRecordingsBetween(const std::string& folder, const std::string& portLabel,
                                                std::int64_t fromSeconds, std::int64_t toSeconds);

class DailyRecordFile final : public MonitorOutput {
public:
    // The folder is made when the first reading comes, if it is not there.
    DailyRecordFile(std::string folder, std::string portLabel, std::string header, RecordFile::Format format, Tell tell);

    void taken(const Reading& reading) override;
    void missed(const ReadingFailure&) override {}
    void reopen() override;

private:
    std::string folder_, portLabel_, header_, day_;
    RecordFile::Format format_;
    Tell tell_;
    std::unique_ptr<RecordFile> file_;
};

}  // namespace kestrion
