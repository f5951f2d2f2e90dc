#pragma once
// The thread the monitor window's readings run in, with its worker: started and stopped
// from the window, ended with it without waiting for a hung server.
#include <QObject>
#include <QThread>

#include "monitor_ui/reading_worker.h"

namespace kestrion {

class ReadingThread final : public QObject {
    Q_OBJECT
public:
    explicit ReadingThread(QObject* parent = nullptr);
    ~ReadingThread() override;

    ReadingWorker* worker() const { return worker_; }  // for its signals
    void start(const QString& device, int intervalSeconds, const CsvRecording& csv, const OptionValues& station);
    void stop();

private:
    QThread thread_;
    ReadingWorker* worker_;
};

}  // namespace kestrion
