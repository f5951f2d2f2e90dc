#include <QApplication>

#include "protocol/exchange.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "shell/main_window.h"
#include "widgets/program_icon.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setWindowIcon(kestrion::programIcon());

    kestrion::TClassMainForm_137CA10 window({kestrion::makeSerialChannel(kestrion::kDeviceBaud),
                                             kestrion::makeSerialChannel(kestrion::kProbeBaud),
                                             std::make_unique<kestrion::SteadySettleWait>()});
    window.startUp();
    window.show();
    return QApplication::exec();
}
