#pragma once
// Opens a recording into a monitor session in the background: owns the thread, shows its
// progress with "Отмена", and words how it ended. The window stays responsive meanwhile.
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "monitor/station/monitor_session.h"

namespace kestrion {

class RecordingOpener final : public QWidget {
    Q_OBJECT
public:
    explicit RecordingOpener(MonitorSession& session, QWidget* parent = nullptr);
    ~RecordingOpener() override { abandon(); }

    // Starts reading `path`; false, with the reason told, when it does not open at all.
    bool open(const QString& path);
    bool busy() const { return thread_ != nullptr; }
    void cancel() { session_.cancelOpening(); }
    // Cancels and waits for the thread: before the session goes away.
    void abandon();

signals:
    void told(const QString& status);
    // The opening is over, told; `read`: its readings are now the session's.
    void finished(bool read);

private:
    void ended(const QString& name);

    MonitorSession& session_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QThread* thread_ = nullptr;
    QTimer poll_;  // the progress, read off the session
};

}  // namespace kestrion
