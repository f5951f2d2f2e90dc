#pragma once
// Takes the readings off the user-interface thread through the monitor's own station (the
// same schedule and recording as kestrion-cli monitor); the window only shows what it reports.
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

#include "exporters/output_catalogue.h"
#include "monitor/reading.h"
#include "monitor/station/monitor_station.h"
#include "protocol/exchange.h"
#include "serial/platform_serial_channel.h"

namespace kestrion {

// Where the window's rows go: nowhere, one file, or a file a day in a folder.
struct CsvRecording {
    enum class Kind { None, File, Daily };
    Kind kind = Kind::None;
    QString path;       // the file, or the folder of the daily files
    QString portLabel;  // "Port 5", in the daily files' names
};

class ReadingWorker final : public QObject {
    Q_OBJECT
public:
    explicit ReadingWorker(std::unique_ptr<SerialChannel> channel = makeSerialChannel(kDeviceBaud));
    ~ReadingWorker() override;

    // What the station tells beyond the readings: a rise of the count rate, a problem of the
    // meter, its clock.
    enum class Notice { Rise, Problem, Clock };
    Q_ENUM(Notice)

public slots:
    // Starts reading `device` every `intervalSeconds`, the first reading at once; rows go
    // where `csv` says, and the readings to what `station` asks for.
    void start(const QString& device, int intervalSeconds, const CsvRecording& csv, const OptionValues& station = {});
    // Ends the readings. Uploads and alerts still queued are sent first, for a few seconds at
    // most, unless the program is ending (`leaving`): then they are dropped and told, so that
    // a hung server holds nothing up.
    void stop(bool leaving = false);

public:
    // From any thread: the program is ending, so a stop under way or to come waits for no
    // server. Called before a stop queued behind another.
    void leave() { leaving_ = true; }

signals:
    void taken(const kestrion::Reading& reading);
    void missed(const QString& cause);
    // A rise, a problem or a clock off that began (`on`) or ended.
    void noticed(kestrion::ReadingWorker::Notice kind, bool on, const QString& text);
    void riseJudged(const kestrion::RiseState& state);  // after each reading, for the charts
    void recordingFailed(const QString& why);  // once, when rows stop going to the file
    void recordingTaken(const QString& path);  // because another Kestrion records to it
    void outputStarted(const QString& name);  // of the station's, before it tells anything
    // What an output of the station tells: its state (an OutputNews::State) and a line, if any.
    void outputNews(const QString& name, int state, const QString& line);

private:
    void readOnce();

    std::unique_ptr<SerialChannel> channel_;
    std::optional<MonitorStation> station_;  // while reading
    QTimer* timer_;
    std::atomic<bool> leaving_{false};
};

}  // namespace kestrion
