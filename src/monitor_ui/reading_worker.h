#pragma once
// Takes the readings off the user-interface thread, on a fixed schedule, and records them;
// the window only shows what it reports.
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "monitor/line_file.h"
#include "monitor/monitor_schedule.h"
#include "monitor/reading.h"
#include "serial/serial_channel.h"

namespace kestrion {

class ReadingWorker final : public QObject {
    Q_OBJECT
public:
    ReadingWorker();
    ~ReadingWorker() override;

public slots:
    // Starts reading `device` every `intervalSeconds`, the first reading at once; rows go
    // to `csvPath` when it is not empty.
    void start(const QString& device, int intervalSeconds, const QString& csvPath);
    void stop();

signals:
    void taken(const kestrion::Reading& reading);
    void missed(const QString& cause);
    void recordingFailed(const QString& why);  // once, when rows stop going to the file

private:
    void readOnce();

    std::unique_ptr<SerialChannel> channel_;
    std::unique_ptr<LineFile> csv_;
    bool recordingFails_ = false;
    std::optional<MonitorSchedule> schedule_;  // while reading
    QTimer* timer_;
    std::string device_;
};

}  // namespace kestrion
