#include "monitor_ui/reading_worker.h"


#include <algorithm>
#include <filesystem>

#include "monitor/recording/csv_format.h"
#include "monitor/recording/daily_record_file.h"
#include "monitor/file_path.h"
#include "monitor/recording/record_file.h"
#include "monitor_ui/news_text.h"
#include "monitor_ui/reading_texts.h"
#include "widgets/failure_text.h"
#include "protocol/exchange.h"

namespace kestrion {
namespace {

// The station's attempts as the worker's signals, for the window's thread.
class SignalOutput final : public MonitorOutput {
public:
    explicit SignalOutput(ReadingWorker& worker) : worker_(worker) {}
    void taken(const Reading& reading) override { emit worker_.taken(reading); }
    void missed(const ReadingFailure& failure) override { emit worker_.missed(failureText(failure)); }
    void riseJudged(const RiseState& state) override {
        emit worker_.riseJudged(state);
        if (state.news != RiseDetector::News::None) emit worker_.noticed(ReadingWorker::Notice::Rise, state.rising, riseText(state));
    }
    void healthChecked(const HealthState& state) override {
        using News = HealthState::News;
        if (state.news == News::None) return;
        const bool problem = state.news == News::ProblemBegan || state.news == News::ProblemEnded;
        emit worker_.noticed(problem ? ReadingWorker::Notice::Problem : ReadingWorker::Notice::Clock,
                             state.news == News::ProblemBegan || state.news == News::ClockOff, healthText(state));
    }

private:
    ReadingWorker& worker_;
};

}  // namespace

// The timer is a child of the worker, so that moving the worker to another thread takes the timer
// along.
ReadingWorker::ReadingWorker(std::unique_ptr<SerialChannel> channel) : channel_(std::move(channel)), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);  // set for each attempt by the schedule
    connect(timer_, &QTimer::timeout, this, &ReadingWorker::readOnce);
}

ReadingWorker::~ReadingWorker() = default;

void ReadingWorker::start(const QString& device, int intervalSeconds, const CsvRecording& csv,
                          const OptionValues& station) {
    MonitorOutputs outputs;
    const auto failed = [this](const FileError& error) {
        emit recordingFailed(fileErrorText(error));
        if (error.kind == FileError::Kind::Taken) emit recordingTaken(QString::fromStdString(error.path));
    };
    const Tell tellFailure = [failed](const OutputNews& news) {
        if (news.state == OutputNews::State::Failing) failed(news.file);
    };
    const std::string path = csv.path.toStdString();  // UTF-8, as every path the core takes
    if (csv.kind == CsvRecording::Kind::File) {
        auto file = std::make_unique<RecordFile>(path, csvHeader(), csvRow, tellFailure);
        if (file->isOpen()) outputs.push_back(std::move(file));
        else failed(file->error());
    } else if (csv.kind == CsvRecording::Kind::Daily) {
        outputs.push_back(std::make_unique<DailyRecordFile>(path, csv.portLabel.toStdString(), csvHeader(), csvRow, tellFailure));
    }
    // Told from the outputs' own threads too; the signals carry it to the window's, and the
    // states go to the station's page as well.
    const auto states = std::make_shared<OutputStates>();
    const auto tellFor = [this, states](const std::string& name) {
        return gatheringTell(states, name, [this, shown = QString::fromStdString(name)](const OutputNews& news) {
            emit outputNews(shown, static_cast<int>(news.state), newsText(news));
        });
    };
    StationRun run{device.toStdString(), intervalSeconds, false, states};
    // What an output could not send it reads back from the window's own recording.
    if (csv.kind == CsvRecording::Kind::File) {
        run.recording = {[path](std::int64_t) { return std::vector<std::string>{path}; }, path};
    } else if (csv.kind == CsvRecording::Kind::Daily) {
        const std::string port = csv.portLabel.toStdString();
        run.recording = {[path, port](std::int64_t after) {
                             const auto now = std::chrono::system_clock::now();
                             return dailyRecordingsBetween(path, port, after,
                                                           std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
                         },
                         utf8Path(filePath(path) / filePath(port))};
    }
    for (auto& opened : openChosen(station, run, tellFor)) {
        if (opened.output) {
            emit outputStarted(QString::fromStdString(opened.name));
            outputs.push_back(std::move(opened.output));
        } else {
            emit outputNews(QString::fromStdString(opened.name), static_cast<int>(OutputNews::State::Refused),
                             startFailureText(opened.failure));
        }
    }
    outputs.push_back(std::make_unique<SignalOutput>(*this));
    station_.emplace(*channel_, device.toStdString(), std::chrono::seconds(intervalSeconds), std::move(outputs));
    if (const auto every = optionNumber(optionValue(station, MonitorStation::kSetClockEvery)); every && *every >= 1) {
        station_->setClockEvery(std::chrono::hours(static_cast<int>(*every)));
    }
    // Restarted on its recording, the station knows the baseline of its rises at once.
    if (csv.kind == CsvRecording::Kind::File) station_->learnFromFile(path);
    if (csv.kind == CsvRecording::Kind::Daily) {
        const auto now = std::chrono::system_clock::now();
        // The week's files, oldest first: the page's chart reaches back a week, the rises a day.
        for (int daysAgo = 7; daysAgo >= 0; --daysAgo) {
            Reading day;
            day.time = now - std::chrono::hours(24 * daysAgo);
            day.utcOffsetMinutes = localUtcOffsetMinutes(day.time);
            const std::string name = dailyRecordingName(localDay(day), csv.portLabel.toStdString());
            station_->learnFromFile(utf8Path(filePath(path) / filePath(name)));
        }
    }
    readOnce();
}

void ReadingWorker::stop(bool leaving) {
    timer_->stop();
    // The callback lets finish() look at the flag again while it waits, so leave() from another
    // thread can shorten a stop already under way. The flag is never cleared: after leave() every
    // later stop drops what is queued.
    if (station_) station_->finish(leaving || leaving_, [this] { return leaving_.load(); });
    station_.reset();
}

void ReadingWorker::readOnce() {
    // A timeout that comes after stop() finds no station and sets no new timer.
    if (!station_) return;
    station_->attempt();
    // Rounded up, so the timer does not aim before the reading is due: 1999.2 ms left become 2000,
    // where rounding down would aim at 1999. If the attempt outlasted the interval the wait is
    // negative, and 0 makes the next one follow at once.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(station_->next() - MonitorStation::Clock::now());
    timer_->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
}

}  // namespace kestrion
