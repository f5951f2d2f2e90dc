#pragma once
// Says when serial ports may have come or gone, from what the system reports rather than by
// polling: a change in the device folder (/dev) on Linux, WM_DEVICECHANGE on Windows. A burst
// (an adapter makes a node and its links) comes out as one `changed`.
#include <QAbstractNativeEventFilter>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace kestrion {

class PortWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PortWatch(QObject* parent);
    ~PortWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void changed();

private:
    QFileSystemWatcher folder_;
    QTimer settle_;
};

}  // namespace kestrion
