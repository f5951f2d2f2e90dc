#include "monitor_ui/reading_worker.h"

#include <algorithm>

#include "monitor/csv_format.h"
#include "monitor/fast_reading.h"
#include "serial/platform_serial_channel.h"

namespace kestrion {

ReadingWorker::ReadingWorker() : channel_(makeSerialChannel(kDeviceBaud)), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(true);  // set for each attempt by the schedule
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
    recordingFails_ = false;
    schedule_.emplace(MonitorSchedule::Clock::now(), std::chrono::seconds(intervalSeconds));
    readOnce();
}

void ReadingWorker::stop() {
    timer_->stop();
    schedule_.reset();
    csv_.reset();
}

void ReadingWorker::readOnce() {
    if (!schedule_) return;
    const auto attempt = takeReading(*channel_, device_);
    if (!attempt.reading) {
        emit missed(QString::fromStdString(attempt.cause));
    } else {
        if (csv_ && csv_->isOpen()) {
            const bool recorded = csv_->append(csvRow(*attempt.reading));
            if (!recorded && !recordingFails_) emit recordingFailed(QString::fromStdString(csv_->error()));
            recordingFails_ = !recorded;
        }
        emit taken(*attempt.reading);
    }
    for (int overran = schedule_->attemptEnded(MonitorSchedule::Clock::now()); overran > 0; --overran) {
        emit missed(QString::fromLatin1(MonitorSchedule::kOverranCause));
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(schedule_->next() - MonitorSchedule::Clock::now());
    timer_->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
}

}  // namespace kestrion
