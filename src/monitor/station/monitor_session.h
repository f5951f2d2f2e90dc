#pragma once
// What the monitor window holds and computes, without its widgets: the readings its charts
// draw (this run's, or a recording's), the figures and the alarm of the run, the statistics
// of the whole and of a span, the moving averages and the dose since a reset, and the
// opening of a recording on another thread, with its progress and cancel.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/recording/recording.h"
#include "monitor/recording/recording_file.h"
#include "monitor/station/session_figures.h"
#include "monitor/station/threshold_alarm.h"

namespace kestrion {

class MonitorSession {
public:
    using Averages = std::array<std::vector<float>, kMovingAverageSeconds.size()>;
    using AveragesShown = std::array<bool, kMovingAverageSeconds.size()>;

    // What an attempt changed that the window tells.
    struct Told {
        SessionFigures::Change change = SessionFigures::Change::None;
        bool alarmRose = false;
    };
    // How an opening ended.
    struct Opened {
        bool cancelled = false;
        std::string duplicateColumn;  // named twice in the header: nothing was taken
        std::size_t skipped = 0;      // rows that are no reading
        std::size_t badCells = 0;     // cells that are no value, taken as missing
    };

    const RecordedColumns& readings() const { return readings_; }
    const SessionFigures& figures() const { return figures_; }
    const ThresholdAlarm& alarm() const { return alarm_; }
    const Averages& averages() const { return averages_; }  // of the readings, those shown; empty else
    const DoseStatistics& sinceReset() const { return sinceReset_; }

    // Monitoring starts again after a stop: the readings and figures stay, and if there are
    // readings, every line breaks at `at`, as at an outage (counted as none).
    void resumeRun(std::chrono::system_clock::time_point at);
    // Afresh: no readings, no figures.
    void clear();
    Told taken(const Reading& reading);
    // Kept as a reading without values at `at`: a break in every line, never a zero.
    Told missed(std::chrono::system_clock::time_point at);

    void setThreshold(std::optional<double> microRoentgenPerHour) { alarm_.setThreshold(microRoentgenPerHour); }
    void setAveragesShown(const AveragesShown& shown);
    void setDoseSince(std::int64_t seconds);

    // The statistics of the readings timed from `fromSeconds` to `toSeconds`.
    DoseStatistics statistics(std::int64_t fromSeconds, std::int64_t toSeconds) const;

    // The work of opening `file`, for a thread of the caller's: reads it and computes what is
    // shown of it while the session goes on. One opening at a time.
    std::function<void()> opening(std::shared_ptr<RecordingFile> file);
    double openedShare() const { return loadedShare_; }
    void cancelOpening() { cancelLoading_ = true; }
    // Once the work is done: the recording becomes the readings, unless cancelled or refused.
    Opened finishOpening();

private:
    struct Derived {
        Averages averages;
        DoseStatistics sinceReset;
    };
    static Derived derive(const RecordedColumns& readings, const AveragesShown& shown, std::int64_t doseSince);
    void append(const Reading& reading);
    void take(Derived derived);

    RecordedColumns readings_;
    SessionFigures figures_;
    ThresholdAlarm alarm_;
    AveragesShown averagesShown_{};
    std::int64_t doseSince_ = 0;
    Averages averages_;
    DoseStatistics sinceReset_;
    std::optional<DoseStatistics> whole_;  // of all the readings, while they are unchanged

    // Read, counted and summed off the user-interface thread, so a year opens without a stall.
    struct Loaded {
        Recording recording;
        SessionFigures figures;
        DoseStatistics whole;
        AveragesShown averagesShown;
        std::int64_t doseSince;
        Derived derived;
    };
    std::shared_ptr<Loaded> loaded_;
    std::atomic<double> loadedShare_ = 0;
    std::atomic<bool> cancelLoading_ = false;
};

}  // namespace kestrion
