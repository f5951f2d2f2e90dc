#pragma once
// Says when serial ports may have come or gone, from what the system reports: a change in the
// device folder (/dev) on Linux; on Windows WM_DEVICECHANGE, and the COM names looked at every
// 2 s while `window` is shown, since some drivers (virtual, Bluetooth) and Wine never send it.
// Opening no port for that. A burst (an adapter makes a node and its links) comes out as one
// `changed`.
#include <QAbstractNativeEventFilter>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace kestrion {

class PortWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PortWatch(QWidget* window);
    ~PortWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void changed();

private:
    QFileSystemWatcher folder_;
    QTimer settle_;
#ifdef _WIN32
    QTimer look_;
    std::vector<std::string> names_;  // as last looked at
#endif
};

}  // namespace kestrion
