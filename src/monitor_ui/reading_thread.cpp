/*
 * Keeps a ReadingWorker in a thread of its own and passes calls on to it. start() and stop() are
 * queued with copies of their arguments, so they return at once and run there in the order they
 * were made. The destructor instead blocks until the worker has stopped, then ends the thread.
 */
#include "monitor_ui/reading_thread.h"

namespace kestrion {

ReadingThread::ReadingThread(QObject* parent) : QObject(parent), worker_(new ReadingWorker) {
    // Queued signals can carry these types between threads only once they are registered.
    qRegisterMetaType<kestrion::Reading>("kestrion::Reading");
    qRegisterMetaType<kestrion::RiseState>("kestrion::RiseState");
    worker_->moveToThread(&thread_);
    // The worker has no parent, as moveToThread() requires, so the thread's end is what deletes
    // it.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

ReadingThread::~ReadingThread() {
    worker_->leave();  // cuts short a "Стоп" still waiting for a server, ahead of this stop
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(true); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ReadingThread::start(const QString& device, int intervalSeconds, const CsvRecording& csv, const OptionValues& station) {
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, device, intervalSeconds, csv, station] { worker->start(device, intervalSeconds, csv, station); },
        Qt::QueuedConnection);
}

void ReadingThread::stop() {
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(); }, Qt::QueuedConnection);
}

}  // namespace kestrion
