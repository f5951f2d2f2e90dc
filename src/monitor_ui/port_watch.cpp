#include "monitor_ui/port_watch.h"

#include <QCoreApplication>

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

#include "serial/port_names.h"

namespace kestrion {

PortWatch::PortWatch(QWidget* window) : QObject(window) {
    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, &PortWatch::changed);
#ifdef _WIN32
    QCoreApplication::instance()->installNativeEventFilter(this);
    names_ = systemPortNames();
    look_.setInterval(2000);
    connect(&look_, &QTimer::timeout, this, [this, window] {
        if (!window->isVisible()) return;
        if (auto names = systemPortNames(); names != names_) {
            names_ = std::move(names);
            settle_.start();
        }
    });
    look_.start();
#else
    folder_.addPath(QString::fromStdString(deviceDirectory()));
    connect(&folder_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
#endif
}

PortWatch::~PortWatch() {
#ifdef _WIN32
    QCoreApplication::instance()->removeNativeEventFilter(this);
#endif
}

bool PortWatch::nativeEventFilter([[maybe_unused]] const QByteArray& eventType, [[maybe_unused]] void* message, qintptr*) {
#ifdef _WIN32
    // Sent to every top-level window when a device (a COM port among them) arrives or leaves.
    if (eventType == "windows_generic_MSG" && static_cast<MSG*>(message)->message == WM_DEVICECHANGE) settle_.start();
#endif
    // False lets Qt go on handling the message; the filter only listens.
    return false;
}

}  // namespace kestrion
