#include "monitor_ui/reading_worker.h"

#include "monitor/csv_format.h"
#include "monitor/fast_reading.h"
#include "serial/platform_serial_channel.h"

namespace kestrion {

ReadingWorker::ReadingWorker() : channel_(makeSerialChannel(kDeviceBaud)), timer_(new QTimer(this)) {
    // A repeating timer keeps its own beat: a slow reading shifts none after it.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ReadingWorker::readOnce);
}

ReadingWorker::~ReadingWorker() = default;

void ReadingWorker::start(const QString& device, int intervalSeconds, const QString& csvPath) {
    device_ = device.toStdString();
    csv_.reset();
    if (!csvPath.isEmpty()) {
        csv_ = std::make_unique<LineFile>(csvPath.toStdString(), csvHeader());
        if (!csv_->isOpen()) emit recordingFailed(QString::fromStdString(csv_->error()));
    }
    timer_->start(intervalSeconds * 1000);
    readOnce();
}

void ReadingWorker::stop() {
    timer_->stop();
    csv_.reset();
}

void ReadingWorker::readOnce() {
    const auto attempt = takeReading(*channel_, device_);
    if (!attempt.reading) {
        emit missed(QString::fromStdString(attempt.cause));
        return;
    }
    if (csv_ && csv_->isOpen() && !csv_->append(csvRow(*attempt.reading))) {
        emit recordingFailed(QString::fromStdString(csv_->error()));
    }
    emit taken(*attempt.reading);
}

}  // namespace kestrion
