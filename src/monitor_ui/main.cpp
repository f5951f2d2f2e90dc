// kestrion-monitor: live charts of a Kestrion meter.
#include <QApplication>

#include "monitor_ui/monitor_window.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "widgets/program_icon.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(kestrion::programIcon());
    const auto probe = kestrion::makeSerialChannel(kestrion::kProbeBaud);
    kestrion::MonitorWindow window(*probe);
    window.show();
    return QApplication::exec();
}
